#pragma once
// A ragdoll that comes back from its pool in the pose of its very first creation: that creation
// records every transform of the hierarchy (the root included) by its place in it; every creation
// puts them back (each object switched off and on again around the move, so joints take the new
// pose), and every destruction stops every body in it.
//
// PoliceMan: an officer held to the police car by a fixed joint, re-attached on every creation.
// Driver: the getaway driver, whose hands are fixed to the convertible the first time, and again
// whenever they no longer hold that car's body (a car back from its pool).
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "framework/entities/node.h"

namespace Engine {
class FixedJoint;
class Transform;
}  // namespace Engine

namespace Tolvar::Application::Entities {

struct RagdollNode {
    Engine::Transform* nodeTransform = nullptr;
    Engine::Vector3 localPosition;
    Engine::Quaternion localRotation = Engine::Quaternion::Identity();
    // Child indices from the ragdoll's root: a block rebuilt from its pools may hand the ragdoll
    // other objects in the same places, so the node is found again by its place.
    std::vector<int> path;
};

class PoolableRagdoll : public ::Tolvar::Entities::Node {
public:
    std::vector<RagdollNode> nodes;

    void OnCreate() override;
    void OnDestroy() override;
    void SaveHierarchy();
    void RestoreHierarchy();
    void ResetRigidbodyVelocity();
};

class PoliceMan : public PoolableRagdoll {
public:
    Engine::FixedJoint* fixedJoint = nullptr;

    void OnCreate() override;
    void SetupJoint();
};

class Driver : public PoolableRagdoll {
public:
    Engine::FixedJoint* leftHandJoint = nullptr;
    Engine::FixedJoint* rightHandJoint = nullptr;
    bool isJointSettuped = false;

    void OnCreate() override;
    // Back in the first pose with both hands on the convertible: called by the car whenever it is
    // built, since a car from its pool does not create its driver again.
    void Seat();
    void SetupHandJoint(Engine::FixedJoint* joint);
};

}  // namespace Tolvar::Application::Entities
