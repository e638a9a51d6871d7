/*
 * Loads the assets colliders refer to and writes stored values into live collider components. Each
 * Deserialize sets the shape of its kind and then calls ApplyCollider, which ends in
 * ApplyColliderSet. Load has to run before Deserialize, since the material and mesh pointers are
 * null until then.
 */
#include "framework/serialization/serializers/collider_serializers.h"

#include "engine/core/color.h"
#include "engine/core/scene_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/primitive_colliders.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar {

// Kept out of the header so that the serializer template there needs only a forward declaration of
// PhysicMaterial.
const Engine::PhysicMaterial* LoadPhysicMaterial(const std::string& path) {
    return LoadAsset<Engine::PhysicMaterial>(path);
}

// The material arrives as a separate pointer because the record holds only its path. A null
// pointer is passed on to the collider as it is.
void ApplyColliderSet(Engine::Collider& c, const ColliderRecord& v, const Engine::PhysicMaterial* material) {
    c.SetEnabled(v.enabled);
    c.SetIsTrigger(v.isTrigger);
    c.SetContactOffset(v.contactOffset);
    c.SetSharedMaterial(material);
    ApplyTagAndName(c.Object(), v.tag, v.name);
}

void BoxColliderSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::BoxCollider&>(component);
    c.SetCenter(center);
    c.SetSize(size);
    ApplyCollider(c);
}

void SphereColliderSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::SphereCollider&>(component);
    c.SetCenter(center);
    c.SetRadius(radius);
    ApplyCollider(c);
}

void CapsuleColliderSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::CapsuleCollider&>(component);
    c.SetCenter(center);
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(direction);
    ApplyCollider(c);
}

void MeshColliderSerializer::Load() {
    sharedMesh = LoadPinned<Engine::Mesh>(sharedMeshPath);
    // The override hides the base version, so without this call the physics material would never
    // be loaded.
    ColliderSerializerOf::Load();
}

void MeshColliderSerializer::Unload() {
    // Pairs with LoadPinned in Load: the mesh is pinned while loaded, unlike the material, whose
    // pointer is simply dropped.
    ReleasePinned(sharedMesh);
    ColliderSerializerOf::Unload();
}

void MeshColliderSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::MeshCollider&>(component);
    c.SetSharedMesh(sharedMesh);
    c.SetConvex(convex);
    c.SetCookingOptions(cookingOptions);
    ApplyCollider(c);
}

}  // namespace Tolvar
