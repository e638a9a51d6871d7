#pragma once
// Rafts shuttling across water. Each `RaftPart` moves between its `points` in order, wrapping to
// the first: every move takes its rigid body to the next point's local x (keeping its own y and
// z) over 4 s with its `movingEase` (InOutBack unless its block says otherwise: a raft that
// carries a car eases in and out gently, so a braked car stays put on its deck). The `Raft` waits 4 s, sets
// every part moving (part i 0.2 s after part i - 1), and repeats for as long as it lives.
//
// A part whose deck carries things (a car on a car raft) wakes what stands on it as it sets off:
// a body asleep on a resting deck would otherwise be left behind.
//
// When created (again, from the pool) a part has the point index its block stores and snaps its
// local x to that point.
#include <vector>

#include "engine/tween/ease.h"
#include "game/entities/entity.h"

namespace Engine {
class Rigidbody;
}

namespace Tolvar::Application::Entities {

class RaftPart : public Entity {
public:
    static constexpr float movingTime = 4.0f;

    std::vector<Node*> points;
    int32_t currentPointIndex = 0;
    Engine::Rigidbody* rigidbody = nullptr;
    Engine::Ease movingEase = Engine::Ease::InOutBack;

    void OnCreate() override;
    void OnDestroy() override { StopTweens(true, false); }

    // Advances to the next point (cyclically) and moves there after `delay`.
    void MoveToNextPoint(float delay);
    // The point after the current one, wrapping to the first.
    Node* GetNextPoint() const;

private:
    Engine::Vector3 LocalTarget(const Node& point) const;
    // Wakes the bodies standing on its deck (its box collider, if it has one).
    void WakeRiders();
};

class Raft : public Entity {
public:
    static constexpr float delay = 4.0f;
    static constexpr float partDelay = 0.2f;

    std::vector<RaftPart*> raftParts;

    void OnCreate() override;
    void OnDestroy() override { StopTweens(true, false); }

    void ActivateRaftParts();
};

}  // namespace Tolvar::Application::Entities
