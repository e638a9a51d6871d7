#pragma once
// A turning arrow plate in the road: from its creation it waits 2 s, turns a quarter turn about
// the vertical over 3 s, waits 2 s, turns back over 3 s, and so on. It turns as a kinematic body
// (cars on it are carried round) and relative to its block, so a block laid after a turn behaves
// the same. Created again from the pool it starts over from the rotation its block stores.
#include "engine/core/quaternion.h"
#include "game/entities/entity.h"

namespace Engine {
class Rigidbody;
}

namespace Tolvar::Application::Entities {

class ArrowRoadPart : public Entity {
public:
    static constexpr float waitTime = 2.0f;
    static constexpr float turnTime = 3.0f;
    static constexpr float turnAngle = 90.0f;

    Engine::Rigidbody* rigidbody = nullptr;

    void OnCreate() override;
    void OnDestroy() override { StopTweens(true, false); }

    void AnimateRoad();

private:
    // Turns the body (or the part itself) out to the quarter turn, or back to the start.
    Engine::Tween Turn(bool out);
    // Places the turned object at this rotation in the block's space.
    void Apply(const Engine::Quaternion& local);

    Engine::Quaternion startRotation;
    Engine::Quaternion turnedRotation;
};

}  // namespace Tolvar::Application::Entities
