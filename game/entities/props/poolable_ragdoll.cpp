/*
 * Records a hierarchy as a flat list of local poses, each with its path of child indices, and
 * replays that list on whatever objects stand at those places. The base OnCreate does this before
 * PoliceMan or Driver attach their joints, because a joint takes its rest pose from where the
 * bodies are when it is set up. Destruction clears velocities so a pooled body brings no motion
 * into its next use.
 */
#include "game/entities/props/poolable_ragdoll.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/car/car.h"
#include "game/entities/car/car_cabriolet.h"

namespace Tolvar::Application::Entities {

namespace {
// Goes depth first with path as a shared stack: an index is pushed for a child's subtree and
// popped after it, and each record copies the path as it stands. The root gets an empty path; the
// third child of its first child gets {0, 2}.
void Collect(Engine::Transform& t, std::vector<int>& path, std::vector<RagdollNode>& out) {
    out.push_back({&t, t.LocalPosition(), t.LocalRotation(), path});
    int i = 0;
    for (Engine::Transform* child : t.Children()) {
        path.push_back(i++);
        Collect(*child, path, out);
        path.pop_back();
    }
}

Engine::Transform* Find(Engine::Transform& root, const std::vector<int>& path) {
    Engine::Transform* t = &root;
    for (int i : path) {
        const auto& children = t->Children();
        // A place that no longer exists gives null, and RestoreHierarchy skips that node.
        if (i >= static_cast<int>(children.size()))
            return nullptr;
        t = children[static_cast<size_t>(i)];
    }
    return t;
}

// Off and on again, so a joint on it re-reads its bodies and pose.
void Cycle(Engine::SceneObject& object) {
    // Without this test an object that was off would end up on.
    if (!object.ActiveSelf())
        return;
    object.SetActive(false);
    object.SetActive(true);
}
}  // namespace

void PoolableRagdoll::OnCreate() {
    Node::OnCreate();
    RestoreHierarchy();
}

void PoolableRagdoll::OnDestroy() {
    Node::OnDestroy();
    ResetRigidbodyVelocity();
}

void PoolableRagdoll::SaveHierarchy() {
    nodes.clear();
    std::vector<int> path;
    Collect(GetTransform(), path, nodes);
}

void PoolableRagdoll::RestoreHierarchy() {
    // Only an empty list is filled, so the first recorded pose stays the reference for later
    // creations. Clearing nodes makes the next restore record the current pose instead.
    if (nodes.empty())
        SaveHierarchy();
    for (RagdollNode& node : nodes) {
        node.nodeTransform = Find(GetTransform(), node.path);
        if (!node.nodeTransform)
            continue;
        Engine::SceneObject& object = node.nodeTransform->Object();
        // The root stays on: switching it off would end this very creation's tweens.
        const bool active = object.ActiveSelf() && node.nodeTransform != &GetTransform();
        if (active)
            object.SetActive(false);
        node.nodeTransform->SetLocalPositionAndRotation(node.localPosition, node.localRotation);
        if (active)
            object.SetActive(true);
    }
}

void PoolableRagdoll::ResetRigidbodyVelocity() {
    std::vector<Engine::Rigidbody*> bodies;
    Object().GetComponentsInChildren(bodies, true);
    for (Engine::Rigidbody* body : bodies) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->ResetInertiaTensor();
    }
}

void PoliceMan::OnCreate() {
    PoolableRagdoll::OnCreate();
    SetupJoint();
}

void PoliceMan::SetupJoint() {
    if (!fixedJoint)
        return;
    Car* car = Object().GetComponentInParent<Car>(true);
    fixedJoint->SetConnectedBody(car ? car->GetBody() : nullptr);
    Cycle(fixedJoint->Object());
}

void Driver::OnCreate() {
    PoolableRagdoll::OnCreate();
    Seat();
}

// Restores the pose on every call but attaches the hands only when needed. After a setup on one
// car, a call under the same car returns early, while a call under another finds a different body
// and attaches both hands again.
void Driver::Seat() {
    RestoreHierarchy();
    CarCabriolet* car = Object().GetComponentInParent<CarCabriolet>(true);
    Engine::Rigidbody* body = car ? car->GetBody() : nullptr;
    const bool held = leftHandJoint && leftHandJoint->ConnectedBody() == body && rightHandJoint &&
                      rightHandJoint->ConnectedBody() == body;
    // With no car, body is null and unconnected joints would already count as held, so the flag
    // makes sure the first call still does its setup.
    if (isJointSettuped && held)
        return;
    SetupHandJoint(leftHandJoint);
    SetupHandJoint(rightHandJoint);
    isJointSettuped = true;
}

void Driver::SetupHandJoint(Engine::FixedJoint* joint) {
    if (!joint)
        return;
    CarCabriolet* car = Object().GetComponentInParent<CarCabriolet>(true);
    joint->SetConnectedBody(car ? car->GetBody() : nullptr);
    Cycle(joint->Object());
}

}  // namespace Tolvar::Application::Entities
