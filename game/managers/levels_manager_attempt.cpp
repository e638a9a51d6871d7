// How an attempt ends besides the per-frame check (levels_manager.cpp): a crash fails it at once
// (the state follows at the next check); the car gone from the world (fallen, removed) or wedged
// (held at full throttle without moving for 4 s) fails it too, so an attempt never waits for ever.
//
// Until the finish, restart, rate and splash screens exist, their parts are played here: a won
// attempt leads on once the load is delivered and the board filled (or after a time-out), a
// failed one after a moment; the rate prompt closes itself; RequestCustomReset resets on the next
// frame (the splash covers the view first); the loading screen's first reset is made on the first
// frame of Preload. The revive offer has its own stand-in (revive_offer.h).
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"
#include "game/managers/control_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using State = StatesManager::State;

void LevelsManager::SubscribeAttempt() {
    Events::PlayerCrashed += &OnPlayerCrashed;
    Events::FinishState += &OnAttemptFinishState;
    Events::RateState += &OnAttemptFinishState;
    // A won attempt goes on once the load is delivered and the board filled.
    Events::FinishProgressFinishFilled += &OnPlayerFinishedAndStopped;
    Events::Update += &OnAttemptUpdate;
    Events::RequestCustomReset += &OnRequestCustomReset;
}

// A crash after the attempt has ended (the won car rolling to its stop) changes nothing: the
// result is already given and saved.
void LevelsManager::OnPlayerCrashed() {
    if (!isCurrentLevelFinished)
        PerformLevelFailed();
}

void LevelsManager::OnAttemptFinishState() {
    finishSeconds = 0;
    stuckSeconds = 0;
}

void LevelsManager::CheckWedged() {
    if (!isCurrentLevelStarted || isCurrentLevelFinished)
        return;
    const Entities::Car* car = PlayerManager::GetPlayerCar();
    if (!car) {
        PerformLevelFailed();
        return;
    }
    const bool pushing = ControlManager::IsPointerDown() && ControlManager::IsControlAvailable() &&
                         !ControlManager::IsControlDisabledByLogic();
    // The body's whole speed: a car sliding sideways or spinning is still on its way.
    const float speed = car->GetBody() ? car->GetBody()->Velocity().Magnitude() : 0.0f;
    stuckSeconds = pushing && speed < stuckSpeed ? stuckSeconds + Engine::Time::DeltaTime() : 0;
    if (stuckSeconds >= stuckFailSeconds) {
        stuckSeconds = 0;
        PerformLevelFailed();
    }
}

void LevelsManager::OnAttemptUpdate() {
    if (isResetRequested) {
        isResetRequested = false;
        ::Tolvar::Events::RequestReset();
        return;
    }
    switch (StatesManager::currentState) {
        case State::Preload:
            ::Tolvar::Events::RequestReset();
            StatesManager::ChangeState(State::Menu);
            break;
        case State::Game:
            CheckWedged();
            break;
        case State::Rate:
            finishSeconds += Engine::Time::UnscaledDeltaTime();
            if (finishSeconds >= rateCloseDelay)
                StatesManager::ChangeState(StatesManager::previousState);
            break;
        case State::Finish: {
            finishSeconds += Engine::Time::UnscaledDeltaTime();
            const bool due = isCurrentLevelSucceed
                                 ? (isFinishStopped && finishSeconds >= finishWonResetDelay) ||
                                       finishSeconds >= finishStopTimeout
                                 : finishSeconds >= finishFailedResetDelay;
            if (due) {
                finishSeconds = 0;
                Events::RequestCustomReset.Call();
            }
            break;
        }
        default:
            break;
    }
}

void LevelsManager::OnRequestCustomReset() {
    isResetRequested = true;
    isFinishStopped = false;
}

}  // namespace Tolvar::Application::Managers
