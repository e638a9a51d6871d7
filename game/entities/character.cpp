/*
 * Registers the driver's states and defines what they do to the car: Idle and Finish2 hold it
 * still on every update, Crash cuts the engine and brakes, InstantStop stops it on entry.
 */
#include "game/entities/character.h"

#include "framework/serialization/poolable_block.h"
#include "game/entities/car/car.h"

namespace Tolvar::Application::Entities {

void Character::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<ScriptableMovement, ChestFinish, Crash, Finish1, Finish2, Finish3, Idle, InstantStop, Run>();
}

// The casts also accept states derived from Run or Finish1, such as a bot's own Run; with no
// current state both fail and the result is false.
bool Character::IsInRunOrFinish1State() {
    CharacterState* state = CurrentState();
    return dynamic_cast<Run*>(state) || dynamic_cast<Finish1*>(state);
}

void Character::OnDestroy() {
    StateMachine<CharacterState>::OnDestroy();
    if (carBlock)
        carBlock->Destroy();
    // Cleared so that a second call cannot destroy the block again.
    carBlock = nullptr;
}

namespace {
void Freeze(Car* car) {
    if (!car)
        return;
    car->SetVelocity({});
    car->SetAngularVelocity({});
}
}  // namespace

void Character::Idle::OnEnter(State* previous) {
    CharacterState::OnEnter(previous);
    if (Car* car = host ? host->GetCar() : nullptr) {
        car->DisableAcceleration();
        car->EnableBrakes(false);
    }
}

void Character::Idle::Update() {
    CharacterState::Update();
    // Repeated on each update because physics could set the car moving again between them.
    Freeze(host ? host->GetCar() : nullptr);
}

void Character::Crash::OnEnter(State* previous) {
    CharacterState::OnEnter(previous);
    if (Car* car = host ? host->GetCar() : nullptr) {
        car->StopEngine();
        car->DisableAcceleration();
        car->EnableBrakes(false);
    }
}

void Character::Finish2::Update() {
    CharacterState::Update();
    Freeze(host ? host->GetCar() : nullptr);
}

void Character::InstantStop::OnEnter(State* previous) {
    CharacterState::OnEnter(previous);
    if (Car* car = host ? host->GetCar() : nullptr)
        car->InstantStop();
}

}  // namespace Tolvar::Application::Entities
