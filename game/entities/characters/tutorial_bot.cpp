/*
 * Keeps the bot idle until the tutorial's stop event, then switches it to Run after a delay; from
 * there each update takes the points first and steers afterwards.
 */
#include "game/entities/characters/tutorial_bot.h"

#include "game/entities/car/car.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void TutorialBot::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<Crash, Idle, Run>();
}

void TutorialBot::Subscribe() {
    Bot::Subscribe();
    Events::TutorialPlayerStoppedCar += {this, &TutorialBot::OnTutorialPlayerStoppedCar};
}

void TutorialBot::Unsubscribe() {
    Bot::Unsubscribe();
    Events::TutorialPlayerStoppedCar -= {this, &TutorialBot::OnTutorialPlayerStoppedCar};
}

void TutorialBot::OnTutorialPlayerStoppedCar() {
    Delay(runDelay, [this] { SetState<Run>(); });
    Sequence();
}

void TutorialBot::Run::OnEnter(State* previous) {
    Character::Run::OnEnter(previous);
    if (Car* car = host->GetCar()) {
        car->EnableAcceleration();
        car->DisableBrakes();
    }
}

void TutorialBot::Run::Update() {
    // The base here is Character's Run and not Bot's, so the points and the steering are advanced
    // by hand.
    Character::Run::Update();
    host->UpdatePoints();
    host->UpdateSteering();
}

}  // namespace Tolvar::Application::Entities
