#include "framework/serialization/serializers/collider_serializers.h"

#include "engine/core/scene_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/resources/resources.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar {

void ColliderFields::Read(JsonFields& f) {
    f.Field("enabled", enabled);
    f.Field("isTrigger", isTrigger);
    f.Field("contactOffset", contactOffset);
    f.Field("sharedMaterialPath", sharedMaterialPath);
    f.Field("tag", tag);
    f.Field("name", name);
}

void ColliderFields::Load() { sharedMaterial = LoadAsset<Engine::PhysicMaterial>(sharedMaterialPath); }

void ColliderFields::Apply(Engine::Collider& c) const {
    c.SetEnabled(enabled);
    c.SetIsTrigger(isTrigger);
    c.SetContactOffset(contactOffset);
    c.SetSharedMaterial(sharedMaterial);
    ApplyTagAndName(c.Object(), tag, name);
}

void BoxColliderSerializer::Read(JsonFields& f) {
    f.Field("center", center);
    f.Field("size", size);
    collider.Read(f);
}

void BoxColliderSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::BoxCollider&>(component);
    c.SetCenter(center);
    c.SetSize(size);
    collider.Apply(c);
}

void SphereColliderSerializer::Read(JsonFields& f) {
    f.Field("center", center);
    f.Field("radius", radius);
    collider.Read(f);
}

void SphereColliderSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::SphereCollider&>(component);
    c.SetCenter(center);
    c.SetRadius(radius);
    collider.Apply(c);
}

void CapsuleColliderSerializer::Read(JsonFields& f) {
    f.Field("center", center);
    f.Field("radius", radius);
    f.Field("height", height);
    f.Field("direction", direction);
    collider.Read(f);
}

void CapsuleColliderSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::CapsuleCollider&>(component);
    c.SetCenter(center);
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(direction);
    collider.Apply(c);
}

void MeshColliderSerializer::Read(JsonFields& f) {
    f.Field("sharedMeshPath", sharedMeshPath);
    f.Field("convex", convex);
    f.Field("cookingOptions", cookingOptions);
    collider.Read(f);
}

void MeshColliderSerializer::Load() {
    sharedMesh = LoadAsset<Engine::Mesh>(sharedMeshPath);
    collider.Load();
}

void MeshColliderSerializer::Unload() {
    sharedMesh = nullptr;
    collider.Unload();
}

void MeshColliderSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::MeshCollider&>(component);
    c.SetSharedMesh(sharedMesh);
    c.SetConvex(convex);
    c.SetCookingOptions(cookingOptions);
    collider.Apply(c);
}

}  // namespace Tolvar
