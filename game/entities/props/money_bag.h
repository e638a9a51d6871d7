#pragma once
// A money bag riding in the getaway convertible. It pulses while it rides (each bag starting at a
// random moment within a second, so they do not beat together) and stops at the finish. Fall():
// knocked out by the police, it is let go to the scene root and hops up.
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "game/entities/entity.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class MoneyBag : public Element {
public:
    static constexpr float defaultJumpForce = 10.0f;
    static constexpr float pulseScale = 1.1f;
    static constexpr float pulseTime = 0.15f;

    float jumpForce = defaultJumpForce;
    Engine::Rigidbody* rb = nullptr;
    bool isFallen = false;
    // Where the bag rides, so a fallen bag can be put back before its car goes to its pool.
    Engine::Transform* seat = nullptr;
    Engine::Vector3 seatPosition;
    Engine::Quaternion seatRotation = Engine::Quaternion::Identity();

    void OnEnable() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void StartAnimation();
    virtual void Fall();
    virtual void OnFinishState();
    // A fallen bag back in its seat, held still again.
    void Return();
};

}  // namespace Tolvar::Application::Entities
