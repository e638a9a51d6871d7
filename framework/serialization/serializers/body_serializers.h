#pragma once
// Serializers of the rigid body, the wheel collider and the joints.
#include <string>

#include "engine/core/color.h"
#include "engine/physics/joints.h"
#include "engine/physics/wheel_collider.h"
#include "framework/serialization/base_serializer.h"

namespace Tolvar {

class RigidbodySerializer : public BaseSerializer {
public:
    Engine::Vector3 velocity;
    Engine::Vector3 angularVelocity;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float mass = 1.0f;
    bool useGravity = true;
    float maxDepenetrationVelocity = 1e10f;
    bool isKinematic = false;
    bool freezeRotation = false;
    uint32_t constraints = 0;
    int32_t collisionDetectionMode = 0;
    Engine::Vector3 centerOfMass;
    Engine::Quaternion inertiaTensorRotation;
    Engine::Vector3 inertiaTensor{1, 1, 1};
    bool detectCollisions = true;
    int32_t interpolation = 0;
    int32_t solverIterations = 6;
    float sleepThreshold = 0.005f;
    float maxAngularVelocity = 7.0f;
    int32_t solverVelocityIterations = 1;
    std::string tag;
    std::string name;
    void Read(JsonFields& f) override;
    // Tag and name are not applied; the mass distribution is recomputed from the colliders.
    void Deserialize(Engine::Component& component) override;
};

class WheelColliderSerializer : public BaseSerializer {
public:
    Engine::Vector3 center;
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    bool enabled = true;
    bool isTrigger = false;
    float contactOffset = 0.01f;
    std::string tag;
    std::string name;
    Engine::JointSpring suspensionSpring;
    Engine::WheelFrictionCurve forwardFriction;
    Engine::WheelFrictionCurve sidewaysFriction;
    void Read(JsonFields& f) override;
    void Deserialize(Engine::Component& component) override;
};

// The joint set shared by every joint kind.
struct JointFields {
    BaseSerializer::Path connectedBody;
    Engine::Vector3 axis{1, 0, 0};
    Engine::Vector3 anchor;
    Engine::Vector3 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;
    float breakForce = 3.4e38f;
    float breakTorque = 3.4e38f;
    bool enableCollision = false;
    bool enablePreprocessing = true;
    float massScale = 1.0f;
    float connectedMassScale = 1.0f;
    std::string tag;
    std::string name;
    void Read(JsonFields& f);
    void Apply(Engine::Joint& joint, Engine::SceneObject* root) const;
};

class FixedJointSerializer : public BaseSerializer {
public:
    JointFields joint;
    void Read(JsonFields& f) override { joint.Read(f); }
    void Deserialize(Engine::Component& component) override;
};

class HingeJointSerializer : public BaseSerializer {
public:
    Engine::JointMotor motor;
    Engine::JointSpring spring;
    bool useMotor = false;
    bool useLimits = false;
    bool useSpring = false;
    JointFields joint;
    float limits_Min = 0.0f;
    float limits_Max = 0.0f;
    float limits_Bounciness = 0.0f;
    float limits_BounceMinVelocity = 0.2f;
    float limits_ContactDistance = 0.0f;
    void Read(JsonFields& f) override;
    void Deserialize(Engine::Component& component) override;
};

class CharacterJointSerializer : public BaseSerializer {
public:
    Engine::Vector3 swingAxis{0, 1, 0};
    Engine::SoftJointLimitSpring twistLimitSpring;
    Engine::SoftJointLimitSpring swingLimitSpring;
    Engine::SoftJointLimit lowTwistLimit;
    Engine::SoftJointLimit highTwistLimit;
    Engine::SoftJointLimit swing1Limit;
    Engine::SoftJointLimit swing2Limit;
    bool enableProjection = false;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
    JointFields joint;
    void Read(JsonFields& f) override;
    void Deserialize(Engine::Component& component) override;
};

class ConfigurableJointSerializer : public BaseSerializer {
public:
    Engine::Vector3 secondaryAxis{0, 1, 0};
    int32_t xMotion = 2, yMotion = 2, zMotion = 2, angularXMotion = 2, angularYMotion = 2, angularZMotion = 2;
    Engine::SoftJointLimitSpring linearLimitSpring, angularXLimitSpring, angularYZLimitSpring;
    Engine::SoftJointLimit linearLimit, lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit;
    Engine::Vector3 targetPosition, targetVelocity;
    Engine::JointDrive xDrive, yDrive, zDrive;
    Engine::Quaternion targetRotation;
    Engine::Vector3 targetAngularVelocity;
    int32_t rotationDriveMode = 0;
    Engine::JointDrive angularXDrive, angularYZDrive, slerpDrive;
    int32_t projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
    bool configuredInWorldSpace = false;
    bool swapBodies = false;
    JointFields joint;
    void Read(JsonFields& f) override;
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
