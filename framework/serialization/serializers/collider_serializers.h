/*
 * Declares the collider serializers around a template that adds a loaded physics material to any
 * collider record. The template handles loading, unloading and writing of the shared part, while
 * each kind supplies its own Deserialize; the mesh collider also extends Load and Unload for its
 * mesh.
 */
#pragma once
// Serializers of the collider kinds; their stored fields are the records of collider_records.h.
#include <string>

#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serializers/collider_records.h"

namespace Engine {
class Collider;
class Mesh;
class PhysicMaterial;
}  // namespace Engine

namespace Tolvar {

const Engine::PhysicMaterial* LoadPhysicMaterial(const std::string& path);
void ApplyColliderSet(Engine::Collider& c, const ColliderRecord& values,
                      const Engine::PhysicMaterial* material);

// The collider set's loaded material and its write, shared by every collider kind.
template <class TRecord>
class ColliderSerializerOf : public RecordSerializer<TRecord> {
public:
    const Engine::PhysicMaterial* sharedMaterial = nullptr;

    // The explicit this-> is required: the path comes from a base that depends on the template
    // parameter, where an unqualified name is not looked up.
    void Load() override { sharedMaterial = LoadPhysicMaterial(this->sharedMaterialPath); }
    void Unload() override { sharedMaterial = nullptr; }

protected:
    // Passes the serializer itself as the ColliderRecord, so TRecord has to derive from that
    // struct. Before Load or after Unload the material written is null.
    void ApplyCollider(Engine::Collider& c) const { ApplyColliderSet(c, *this, sharedMaterial); }
};

class BoxColliderSerializer : public ColliderSerializerOf<BoxColliderRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class SphereColliderSerializer : public ColliderSerializerOf<SphereColliderRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CapsuleColliderSerializer : public ColliderSerializerOf<CapsuleColliderRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class MeshColliderSerializer : public ColliderSerializerOf<MeshColliderRecord> {
public:
    // Null until Load; Deserialize hands it to the collider as it stands.
    const Engine::Mesh* sharedMesh = nullptr;

    void Load() override;
    void Unload() override;
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
