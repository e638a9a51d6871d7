/*
 * Enters the collider, rigidbody and joint classes through ComponentKinds, one template call per
 * class, and ends by calling the function that registers the physic material loader.
 */
#include "engine/physics/physics_kinds.h"

#include "engine/core/kind.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/wheel_collider.h"

namespace Engine {

// Nothing is discovered automatically: this function registers a class only if it has its own
// Register line, so a new component type needs one added.
void RegisterPhysicsKinds() {
    ComponentKinds::Register<Collider>();
    ComponentKinds::Register<BoxCollider>();
    ComponentKinds::Register<SphereCollider>();
    ComponentKinds::Register<CapsuleCollider>();
    ComponentKinds::Register<MeshCollider>();
    ComponentKinds::Register<WheelCollider>();
    ComponentKinds::Register<Rigidbody>();
    ComponentKinds::Register<Rigidbody2D>();
    ComponentKinds::Register<Joint>();
    ComponentKinds::Register<FixedJoint>();
    ComponentKinds::Register<HingeJoint>();
    ComponentKinds::Register<CharacterJoint>();
    ComponentKinds::Register<ConfigurableJoint>();
    RegisterPhysicMaterialLoader();
}

}  // namespace Engine
