#include "game/entities/mechanisms/raft.h"

#include "engine/core/transform.h"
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
    if (delay > 0)
        Delay(delay);
    if (rigidbody && &rigidbody->Object() == &Object())
        RBMove(world, movingTime, false).SetEase(Engine::Ease::InOutBack);
    else
        Move(movingTime, world).SetEase(Engine::Ease::InOutBack);
    Sequence();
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
