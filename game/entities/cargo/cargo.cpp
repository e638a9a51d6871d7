/*
 * Moves the pieces of load in the player's car and ends their life. In a physics step a piece
 * either follows the pose recorded by HoldInBed, copies the bed's velocity, or is left to physics.
 * Falling too low, reaching the end of a tube and exploding all end in Remove. CargoBlowable adds
 * a delayed explosion after a hard landing on ground or road.
 */
#include "game/entities/cargo/cargo.h"

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/entities/car/car.h"
#include "game/entities/mechanisms/loop.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Entities {

using Engine::Vector3;
using Managers::CargoManager;
using Managers::StatesManager;

void Cargo::OnCreate() {
    Entity::OnCreate();
    body = GetComponent<Engine::Rigidbody>();
    meshRenderer = GetComponent<Engine::MeshRenderer>();
    // The mesh may sit on a child object; with none at all, ChangeColor does nothing.
    if (!meshRenderer)
        meshRenderer = Object().GetComponentInChildren<Engine::MeshRenderer>(true);
    // Flags are reset here rather than in the constructor because a piece can be created again
    // after it was destroyed.
    collisionWithCarFirstTime = false;
    inPlayerCar = false;
    heldInBed = false;
    ResetVelocity();
    ChangeColor(0);
}

void Cargo::Subscribe() {
    Entity::Subscribe();
    Events::LiftActivated += {this, &Cargo::OnLiftActivated};
}

void Cargo::Unsubscribe() {
    Entity::Unsubscribe();
    Events::LiftActivated -= {this, &Cargo::OnLiftActivated};
}

// Tweens are stopped before the piece is destroyed because their callbacks capture this and would
// otherwise act on a removed piece.
void Cargo::Remove() {
    Unsubscribe();
    StopTweens(false, false);
    Destroy();
}

void Cargo::OnLiftActivated() {
    if (!body)
        return;
    body->SetVelocity({});
    body->SetAngularVelocity({});
}

void Cargo::ChangeColor(float alpha) {
    if (!meshRenderer)
        return;
    mpBlock.SetColor(finalColorPropertyName, Engine::Color(1, 1, 1, alpha));
    meshRenderer->SetPropertyBlock(mpBlock);
}

// Ends at alpha 0, the same value OnCreate sets.
void Cargo::AnimateColor() {
    Delay(0.2f, [this] { ChangeColor(1); });
    Value(0.4f, 1, 0, [this](float v) { ChangeColor(v); });
    Sequence();
}

// The piece removes itself on arrival, so a caller should not keep using it after the move.
void Cargo::MoveInsideTube(Vector3 start, Vector3 finish) {
    SetPosition(start);
    Move(tubeMoveTime, finish).SetEase(Engine::Ease::Linear);
    Finish([this] { Remove(); });
    Sequence();
}

void Cargo::Update() {
    if (isCreated && GetPositionY() < destroyHeight)
        Remove();
}

void Cargo::FixedUpdate() {
    // Holding takes priority over the velocity copy, since both write the body's velocity.
    if (heldInBed && FollowBed())
        return;
    // One failed follow ends the hold for good: HoldInBed has to be called again. The same step
    // can still go on to UpdateVelocity.
    heldInBed = false;
    if (inPlayerCar && CargoManager::IsCargoShouldUpdateVelocity())
        UpdateVelocity();
}

// Records the pose in the car's own frame. With an unrotated car at (10, 0, 0) and the piece at
// (10, 1, -2), bedPosition is (0, 1, -2); once the car is at (15, 0, 0), FollowBed aims for (15,
// 1, -2).
void Cargo::HoldInBed(const Car& car) {
    const Engine::Rigidbody* carBody = car.GetBody();
    if (!carBody || !body || body->IsKinematic())
        return;
    const Engine::Quaternion inverse = Engine::Quaternion::Inverse(carBody->Rotation());
    bedPosition = inverse * (body->Position() - carBody->Position());
    bedRotation = inverse * body->Rotation();
    heldInBed = true;
}

bool Cargo::FollowBed() {
    // Follows the current player car, not the one given to HoldInBed, so the recorded pose only
    // makes sense if they are the same.
    const Car* car = Managers::PlayerManager::GetPlayerCar();
    const Engine::Rigidbody* carBody = car ? car->GetBody() : nullptr;
    if (!carBody || !body || body->IsKinematic() || car->IsCrashed() || !Loop::IsCarInLoop(car))
        return false;
    const float dt = Engine::Time::FixedDeltaTime();
    // No time step would mean dividing by zero below; returning true keeps the hold.
    if (dt <= 0)
        return true;
    // Where the bed has the piece, and the bed's own motion there; what the piece has strayed
    // from it is made good over a few steps, so a knock from a neighbour settles instead of
    // kicking.
    constexpr float catchUp = 0.3f;
    const Engine::Quaternion carRotation = carBody->Rotation();
    const Vector3 target = carBody->Position() + carRotation * bedPosition;
    // With a step of 0.02 and the piece 0.1 off, this adds 0.1 * 0.3 / 0.02 = 1.5, which closes
    // 0.03 in the step and leaves 0.07, then 0.049.
    body->SetVelocity(carBody->GetPointVelocity(target) + (target - body->Position()) * (catchUp / dt));
    Engine::Quaternion error = (carRotation * bedRotation) * Engine::Quaternion::Inverse(body->Rotation());
    // A quaternion and its negative are the same rotation. Negative w describes the long way
    // round, such as 350 degrees; flipping the signs yields the 10 degree turn the other way.
    if (error.w < 0)
        error = {-error.x, -error.y, -error.z, -error.w};
    // For a small turn the vector part is half the axis times the angle.
    const Vector3 turn = Vector3(error.x, error.y, error.z) * 2.0f;
    body->SetAngularVelocity(carBody->AngularVelocity() + turn * (catchUp / dt));
    return true;
}

void Cargo::UpdateVelocity() {
    const Car* car = Managers::PlayerManager::GetPlayerCar();
    if (!car || !car->GetBody() || !body || body->IsKinematic())
        return;
    // The bed's own velocity where the piece is (the car's plus its turn), so a turning car
    // carries its load round with it instead of sweeping it out with the bed's walls.
    const Vector3 v = car->GetBody()->GetPointVelocity(GetPosition());
    const float pitch = ConvertToAngle90(car->GetTransform().EulerAngles().x);
    // On gentle slopes the piece keeps its own vertical speed, so gravity and bumps still act on
    // it; when boosted or steeply pitched it takes the bed's.
    const bool ownVertical = !car->IsBoosted() && std::fabs(pitch) < maxFollowPitch;
    body->SetVelocity({v.x, ownVertical ? body->Velocity().y : v.y, v.z});
}

// The thump of the load landing in the car: once, and only while waiting at the start.
void Cargo::OnCollisionEnter(const Engine::Collision& collision) {
    if (collisionWithCarFirstTime || !collision.gameObject ||
        collision.gameObject->Layer() != Engine::Layers::NameToLayer("Character") ||
        StatesManager::currentState != StatesManager::State::Menu)
        return;
    // Stays set until the next OnCreate, so later contacts are silent.
    collisionWithCarFirstTime = true;
    Events::CargoCollisionWithCar.Call();
}

void CargoBlowable::OnCreate() {
    Cargo::OnCreate();
    isBlowStarted = false;
}

void CargoBlowable::OnCollisionEnter(const Engine::Collision& collision) {
    // Runs first so that the early returns below cannot skip the landing event.
    Cargo::OnCollisionEnter(collision);
    if (isBlowStarted || !body || !collision.gameObject)
        return;
    const int layer = collision.gameObject->Layer();
    if (layer != Engine::Layers::NameToLayer("Ground") && layer != Engine::Layers::NameToLayer("Road"))
        return;
    // A speed equal to explosionTarget does not set it off, and the negated test also turns away
    // NaN.
    if (!(body->Velocity().Magnitude() > explosionTarget))
        return;
    // Keeps further impacts during the delay from starting a second explosion.
    isBlowStarted = true;
    AnimateColor();
    Delay(explosionDelayMin, explosionDelayMax);
    Finish([this] { Explode(); });
    Sequence();
}

void CargoBlowable::Explode() {
    // Raised before Remove, so handlers receive a piece that has not been destroyed yet.
    Events::CargoExploded.Call(this);
    Remove();
}

}  // namespace Tolvar::Application::Entities
