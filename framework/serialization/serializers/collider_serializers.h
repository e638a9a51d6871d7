#pragma once
// Serializers of the collider kinds. Every collider shares the collider set of fields.
#include <string>

#include "framework/serialization/base_serializer.h"

namespace Engine {
class Collider;
class Mesh;
class PhysicMaterial;
}  // namespace Engine

namespace Tolvar {

class ColliderSerializerBase : public BaseSerializer {
public:
    bool enabled = true;
    bool isTrigger = false;
    float contactOffset = 0.01f;
    std::string sharedMaterialPath;
    const Engine::PhysicMaterial* sharedMaterial = nullptr;
    std::string tag;
    std::string name;

    static constexpr auto ColliderFieldSet() {
        return std::tuple{MakeField("enabled", &ColliderSerializerBase::enabled),
                          MakeField("isTrigger", &ColliderSerializerBase::isTrigger),
                          MakeField("contactOffset", &ColliderSerializerBase::contactOffset),
                          MakeField("sharedMaterialPath", &ColliderSerializerBase::sharedMaterialPath),
                          MakeField("tag", &ColliderSerializerBase::tag),
                          MakeField("name", &ColliderSerializerBase::name)};
    }

    void Load() override;
    void Unload() override { sharedMaterial = nullptr; }

protected:
    void ApplyCollider(Engine::Collider& c) const;
};

class BoxColliderSerializer : public SerializerOf<BoxColliderSerializer, ColliderSerializerBase> {
public:
    Engine::Vector3 center;
    Engine::Vector3 size{1, 1, 1};
    static constexpr auto Fields() {
        return std::tuple_cat(std::tuple{MakeField("center", &BoxColliderSerializer::center),
                                         MakeField("size", &BoxColliderSerializer::size)},
                              ColliderFieldSet());
    }
    void Deserialize(Engine::Component& component) override;
};

class SphereColliderSerializer : public SerializerOf<SphereColliderSerializer, ColliderSerializerBase> {
public:
    Engine::Vector3 center;
    float radius = 0.5f;
    static constexpr auto Fields() {
        return std::tuple_cat(std::tuple{MakeField("center", &SphereColliderSerializer::center),
                                         MakeField("radius", &SphereColliderSerializer::radius)},
                              ColliderFieldSet());
    }
    void Deserialize(Engine::Component& component) override;
};

class CapsuleColliderSerializer : public SerializerOf<CapsuleColliderSerializer, ColliderSerializerBase> {
public:
    Engine::Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;
    static constexpr auto Fields() {
        return std::tuple_cat(std::tuple{MakeField("center", &CapsuleColliderSerializer::center),
                                         MakeField("radius", &CapsuleColliderSerializer::radius),
                                         MakeField("height", &CapsuleColliderSerializer::height),
                                         MakeField("direction", &CapsuleColliderSerializer::direction)},
                              ColliderFieldSet());
    }
    void Deserialize(Engine::Component& component) override;
};

class MeshColliderSerializer : public SerializerOf<MeshColliderSerializer, ColliderSerializerBase> {
public:
    std::string sharedMeshPath;
    const Engine::Mesh* sharedMesh = nullptr;
    bool convex = false;
    int32_t cookingOptions = 30;
    static constexpr auto Fields() {
        return std::tuple_cat(
            std::tuple{MakeField("sharedMeshPath", &MeshColliderSerializer::sharedMeshPath),
                       MakeField("convex", &MeshColliderSerializer::convex),
                       MakeField("cookingOptions", &MeshColliderSerializer::cookingOptions)},
            ColliderFieldSet());
    }
    void Load() override;
    void Unload() override;
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
