#include "game/entities/characters/bot.h"

#include "game/entities/car/car.h"

namespace Tolvar::Application::Entities {

void Bot::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<Crash, Run>();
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
    host->UpdatePoints();
    host->UpdateSteering();
}

}  // namespace Tolvar::Application::Entities
