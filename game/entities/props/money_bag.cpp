/*
 * Runs the bag's idle pulse and its trips out of the seat and back. Enabling a seated bag records
 * its parent and local pose, and Return restores that record, so OnEnable has to run before Fall.
 * isFallen separates the two states: it keeps OnEnable from recording a place outside the car and
 * makes Return do nothing for a bag still seated.
 */
#include "game/entities/props/money_bag.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void MoneyBag::OnEnable() {
    Element::OnEnable();
    rb = Object().GetComponent<Engine::Rigidbody>();
    if (!isFallen) {
        seat = GetTransform().Parent();
        seatPosition = GetTransform().LocalPosition();
        seatRotation = GetTransform().LocalRotation();
    }
    // A pulse stopped midway can leave the bag at any scale between 1 and 1.1, so the scale is
    // reset before a new pulse is set up.
    StopTweens(false, false);
    GetTransform().SetLocalScale({1, 1, 1});
    Delay(Engine::Random::Range(0.0f, 1.0f), [this] { StartAnimation(); });
    Sequence();
}

void MoneyBag::Subscribe() {
    Element::Subscribe();
    Events::FinishState += {this, &MoneyBag::OnFinishState};
}

void MoneyBag::Unsubscribe() {
    Element::Unsubscribe();
    Events::FinishState -= {this, &MoneyBag::OnFinishState};
}

void MoneyBag::StartAnimation() {
    // One beat grows to 1.1 in 0.15 s and shrinks back in another 0.15 s, 0.3 s in all.
    Scale(pulseTime, pulseScale);
    Scale(pulseTime, 1.0f);
    Loops();
    Sequence();
}

void MoneyBag::OnFinishState() {
    StopTweens(false, false);
}

void MoneyBag::Return() {
    if (!isFallen)
        return;
    isFallen = false;
    StopTweens(false, false);
    if (rb) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->SetIsKinematic(true);
    }
    if (auto* collider = Object().GetComponent<Engine::Collider>())
        collider->SetIsTrigger(true);
    GetTransform().SetParent(seat, false);
    GetTransform().SetLocalPositionAndRotation(seatPosition, seatRotation);
    GetTransform().SetLocalScale({1, 1, 1});
}

void MoneyBag::Fall() {
    StopTweens(false, false);
    isFallen = true;
    GetTransform().SetParent(nullptr, true);
    // Riding it is a trigger (it must not push its car); out of the car it lands on the road.
    if (auto* collider = Object().GetComponent<Engine::Collider>())
        collider->SetIsTrigger(false);
    // The body has to stop being kinematic first, since forces do not move a kinematic body. As a
    // velocity change, the default 10 adds the same upward speed whatever the mass.
    if (rb) {
        rb->SetIsKinematic(false);
        rb->AddForce(Engine::Vector3(0, 1, 0) * jumpForce, Engine::ForceMode::VelocityChange);
    }
}

}  // namespace Tolvar::Application::Entities
