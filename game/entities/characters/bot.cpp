/*
 * Drives a bot along the road from the moment it is created. The car is built by the base class,
 * moved to the bot's place and then made its parent; from there Run picks points and steers on
 * every update.
 */
#include "game/entities/characters/bot.h"

#include "engine/core/transform.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void Bot::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<Crash, Run>();
}

void Bot::Subscribe() {
    Character::Subscribe();
    Events::PlayerCrashed += {this, &Bot::OnPlayerCrashed};
}

void Bot::Unsubscribe() {
    Character::Unsubscribe();
    Events::PlayerCrashed -= {this, &Bot::OnPlayerCrashed};
}

// The state stays Run, so steering goes on while the car brakes.
void Bot::OnPlayerCrashed() {
    if (!car)
        return;
    car->DisableAcceleration();
    car->EnableBrakes(false);
}

// The base builds the car at the origin, so it is moved here. This must come before ParentCar,
// while the bot's parent is still the one it was placed under.
void Bot::CreateCar() {
    Character::CreateCar();
    if (!car)
        return;
    Engine::Transform& self = GetTransform();
    Engine::Transform& body = car->GetTransform();
    body.SetParent(self.Parent(), true);
    body.SetPositionAndRotation(self.Position(), self.Rotation());
    car->SetVelocity({});
    car->SetAngularVelocity({});
}

void Bot::ParentCar() {
    if (car)
        GetTransform().SetParent(&car->GetTransform(), true);
}

void Bot::Run::OnEnter(State* previous) {
    Character::Run::OnEnter(previous);
    if (Car* car = host->GetCar()) {
        car->EnableAcceleration();
        car->DisableBrakes();
    }
}

void Bot::Run::Update() {
    Character::Run::Update();
    // UpdateSteering aims at the points stored by this call, so it comes second.
    host->UpdatePoints();
    host->UpdateSteering();
}

}  // namespace Tolvar::Application::Entities
