#include "game/entities/mechanisms/raft.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/mechanisms/settle.h"

namespace Tolvar::Application::Entities {

void RaftPart::OnCreate() {
    StopTweens(true, false);
    if (rigidbody)
        Settle(*rigidbody);
    if (points.empty())
        return;
    if (currentPointIndex < 0 || currentPointIndex >= static_cast<int32_t>(points.size()))
        currentPointIndex = 0;
    if (Node* point = points[static_cast<size_t>(currentPointIndex)]) {
        Engine::Vector3 p = GetTransform().LocalPosition();
        p.x = point->GetTransform().LocalPosition().x;
        GetTransform().SetLocalPosition(p);
    }
}

::Tolvar::Entities::Node* RaftPart::GetNextPoint() const {
    if (points.empty())
        return nullptr;
    const size_t next = static_cast<size_t>(currentPointIndex + 1) % points.size();
    return points[next];
}

Engine::Vector3 RaftPart::LocalTarget(const Node& point) const {
    Engine::Vector3 p = GetTransform().LocalPosition();
    p.x = point.GetTransform().LocalPosition().x;
    return p;
}

void RaftPart::MoveToNextPoint(float delay) {
    Node* next = GetNextPoint();
    if (!next)
        return;
    currentPointIndex = static_cast<int32_t>(static_cast<size_t>(currentPointIndex + 1) % points.size());
    // The points and the raft share a parent, so the target is found in that space.
    const Engine::Vector3 local = LocalTarget(*next);
    const Engine::Transform* parent = GetTransform().Parent();
    const Engine::Vector3 world = parent ? parent->TransformPoint(local) : local;
    // What stands on the deck may have fallen asleep while the raft rested; a sleeping body is
    // not carried, so it is woken as the raft sets off.
    Delay(std::max(delay, 0.0f), [this] { WakeRiders(); });
    if (rigidbody && &rigidbody->Object() == &Object())
        RBMove(world, movingTime, false).SetEase(movingEase);
    else
        Move(movingTime, world).SetEase(movingEase);
    Sequence();
}

void RaftPart::WakeRiders() {
    const auto* deck = GetComponent<Engine::BoxCollider>();
    if (!deck)
        return;
    // The deck's box and the room above it, where a car or a load stands.
    constexpr float above = 3.0f;
    const Engine::Transform& t = GetTransform();
    const Engine::Vector3 half = deck->Size() * 0.5f + Engine::Vector3{0, above * 0.5f, 0};
    const Engine::Vector3 centre = t.TransformPoint(deck->Center() + Engine::Vector3{0, above * 0.5f, 0});
    static std::vector<Engine::Collider*> hits;
    Engine::Physics::OverlapBox(centre, half, hits, t.Rotation(), Engine::Physics::AllLayers,
                                Engine::QueryTriggerInteraction::Ignore);
    for (Engine::Collider* c : hits)
        if (Engine::Rigidbody* body = c->AttachedRigidbody();
            body && body != rigidbody && !body->IsKinematic())
            body->WakeUp();
}

void Raft::OnCreate() {
    StopTweens(true, false);
    Delay(delay, [this] { ActivateRaftParts(); });
    Loops();
    Sequence();
}

void Raft::ActivateRaftParts() {
    for (size_t i = 0; i < raftParts.size(); ++i)
        if (raftParts[i])
            raftParts[i]->MoveToNextPoint(static_cast<float>(i) * partDelay);
}

}  // namespace Tolvar::Application::Entities
