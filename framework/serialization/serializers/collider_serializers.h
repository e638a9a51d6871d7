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

struct ColliderFields {
    bool enabled = true;
    bool isTrigger = false;
    float contactOffset = 0.01f;
    std::string sharedMaterialPath;
    const Engine::PhysicMaterial* sharedMaterial = nullptr;
    std::string tag;
    std::string name;

    void Read(JsonFields& f);
    void Load();
    void Unload() { sharedMaterial = nullptr; }
    void Apply(Engine::Collider& c) const;
};

class BoxColliderSerializer : public BaseSerializer {
public:
    Engine::Vector3 center;
    Engine::Vector3 size{1, 1, 1};
    ColliderFields collider;
    void Read(JsonFields& f) override;
    void Load() override { collider.Load(); }
    void Unload() override { collider.Unload(); }
    void Deserialize(Engine::Component& component) override;
};

class SphereColliderSerializer : public BaseSerializer {
public:
    Engine::Vector3 center;
    float radius = 0.5f;
    ColliderFields collider;
    void Read(JsonFields& f) override;
    void Load() override { collider.Load(); }
    void Unload() override { collider.Unload(); }
    void Deserialize(Engine::Component& component) override;
};

class CapsuleColliderSerializer : public BaseSerializer {
public:
    Engine::Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;
    ColliderFields collider;
    void Read(JsonFields& f) override;
    void Load() override { collider.Load(); }
    void Unload() override { collider.Unload(); }
    void Deserialize(Engine::Component& component) override;
};

class MeshColliderSerializer : public BaseSerializer {
public:
    std::string sharedMeshPath;
    const Engine::Mesh* sharedMesh = nullptr;
    bool convex = false;
    int32_t cookingOptions = 30;
    ColliderFields collider;
    void Read(JsonFields& f) override;
    void Load() override;
    void Unload() override;
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
