#pragma once
// Serializers of the rigid body, the wheel collider and the joints; their stored fields are the
// records of body_records.h.
#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serializers/body_records.h"

namespace Engine {
class Joint;
}  // namespace Engine

namespace Tolvar {

class RigidbodySerializer : public RecordSerializer<RigidbodyRecord> {
public:
    // Tag and name are not applied; the mass distribution is recomputed from the colliders.
    void Deserialize(Engine::Component& component) override;
};

class WheelColliderSerializer : public RecordSerializer<WheelColliderRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// The write of the joint set, shared by every joint kind.
class JointSerializerBase : public BaseSerializer {
protected:
    // Resolves the connected body against the block root (an empty path: the world).
    void ApplyJoint(Engine::Joint& joint, const JointRecord& values) const;
};

class FixedJointSerializer : public RecordSerializer<FixedJointRecord, JointSerializerBase> {
public:
    void Deserialize(Engine::Component& component) override;
};

class HingeJointSerializer : public RecordSerializer<HingeJointRecord, JointSerializerBase> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CharacterJointSerializer : public RecordSerializer<CharacterJointRecord, JointSerializerBase> {
public:
    void Deserialize(Engine::Component& component) override;
};

class ConfigurableJointSerializer : public RecordSerializer<ConfigurableJointRecord, JointSerializerBase> {
public:
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
