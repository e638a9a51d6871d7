// The user's driving states (the base behaviour of each is Character's state of the same name).
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Entities {

using Engine::Vector3;
using Managers::StatesManager;

namespace {
bool InGame() {
    return StatesManager::currentState == StatesManager::State::Game;
}

void Drive(Car* car) {
    if (!car)
        return;
    car->EnableAcceleration();
    car->DisableBrakes();
}

void Freeze(Car* car) {
    if (!car)
        return;
    car->SetVelocity({});
    car->SetAngularVelocity({});
}
}  // namespace

// Idle: the start. The first touch drives off, heard before control is given once cargo is in.
void Player::Idle::OnPointerDown() {
    host->ChangeState<Run>();
}

bool Player::Idle::IsDisableControlIgnore() {
    return Managers::CargoManager::isCargoLoaded;
}

// Run: throttle while the finger is down, brakes when it lifts (in the Game state only).
void Player::Run::OnEnter(State* previous) {
    Character::Run::OnEnter(previous);
    Drive(host->GetCar());
}

void Player::Run::OnPointerDown() {
    if (InGame())
        Drive(host->GetCar());
}

void Player::Run::OnPointerUp() {
    if (!InGame())
        return;
    if (Car* car = host->GetCar()) {
        car->DisableAcceleration();
        car->EnableBrakes(true);
    }
}

void Player::Run::Update() {
    Character::Run::Update();
    host->UpdatePoints();
    host->UpdateSteering();
    host->UpdateWedge();
}

// Finish1: the level is won; the car is eased onto a speed that lets it roll up to the tone
// position, 49.5 m past the last block it reached along the travel direction.
void Player::Finish1::OnEnter(State* previous) {
    Character::Finish1::OnEnter(previous);
    Drive(host->GetCar());
    velocityInterpolation = 0;
    const Generation::BlockInfo* block = host->GetCurrentBlock();
    const Vector3 at = block ? block->GetTransform().Position() : host->GetTransform().Position();
    tonePosition = Vector3::Dot(at, host->GetTargetDirection()) + distanceBetweenFinishAndTone;
}

void Player::Finish1::Update() {
    Character::Finish1::Update();
    host->UpdatePoints();
    host->UpdateSteering();
    velocityInterpolation += velocityInterpolationStep;
    const float x = host->GetPositionDot();
    if (x >= tonePosition) {
        host->ChangeState<Finish2>();
        return;
    }
    Car* car = host->GetCar();
    if (!car)
        return;
    const Vector3 d = host->GetTargetDirection();
    const float a = Vector3::Dot(car->GetVelocity(), d);
    const float c = std::min(a, tonePosition - x + 2);
    const float s = Engine::Mathf::SmoothStep(0, 1, Engine::Mathf::SmoothStep(0, 1, velocityInterpolation));
    car->SetVelocity(d * Engine::Mathf::Lerp(a, c, s));
}

void Player::Finish2::OnEnter(State* previous) {
    Character::Finish2::OnEnter(previous);
    if (Car* car = host->GetCar()) {
        car->StopEngine();
        car->DisableAcceleration();
        car->EnableBrakes(false);
    }
    host->SetVelocity({});
    Events::PlayerFinishedAndStopped.Call();
}

// Finish3: after unloading the car drives away (the camera lets it go) and is gone after 5 s.
void Player::Finish3::OnEnter(State* previous) {
    Character::Finish3::OnEnter(previous);
    if (Managers::LevelsManager::IsTutorialLevel())
        return;
    Car* car = host->GetCar();
    if (car) {
        car->StartEngine(true);
        Drive(car);
    }
    Player* player = host;
    host->Delay(destroyDelay, [player] { player->Destroy(); });
    host->Sequence();
    if (!car || !Managers::SkinManager::IsProgressAccumulated())
        return;
    car->SetSteeringForce(asideSteering);
    host->Delay(asideSeconds);
    host->Value(straightenSeconds, asideSteering, 0, [car](float v) { car->SetSteeringForce(v); });
    host->Sequence();
}

// ScriptableMovement: the drive into the chest room, until the points run out.
void Player::ScriptableMovement::OnEnter(State* previous) {
    Character::ScriptableMovement::OnEnter(previous);
    host->onPointUnavailable += {this, &ScriptableMovement::OnPointLost};
    if (Car* car = host->GetCar()) {
        car->StartEngine(true);
        Drive(car);
    }
}

void Player::ScriptableMovement::OnExit(State* next) {
    host->onPointUnavailable -= {this, &ScriptableMovement::OnPointLost};
    Character::ScriptableMovement::OnExit(next);
}

void Player::ScriptableMovement::Update() {
    Character::ScriptableMovement::Update();
    host->UpdatePoints();
    host->UpdateSteering();
}

void Player::ScriptableMovement::OnPointLost() {
    if (Player* player = Managers::PlayerManager::player)
        player->ChangeState<ChestFinish>();
}

void Player::ChestFinish::OnEnter(State* previous) {
    Character::ChestFinish::OnEnter(previous);
    if (Car* car = host->GetCar()) {
        car->SetCurrentSpeed(0);
        car->DisableAcceleration();
        car->EnableBrakes(false);
    }
}

void Player::ChestFinish::Update() {
    Character::ChestFinish::Update();
    Freeze(host->GetCar());
}

}  // namespace Tolvar::Application::Entities
