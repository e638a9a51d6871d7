// How an attempt ends: a crash fails it; the car gone from the world (fallen, removed) or wedged
// (held at full throttle without moving) fails it too, so an attempt never waits for ever. The
// finish then leads on by itself: until the finish, restart and splash screens exist, the
// attempt's end raises RequestCustomReset a moment after the Finish state (the won car first rolls
// to its stop), the reset answers it, and the loading screen's first reset is made on the first
// frame of Preload.
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/control_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using State = StatesManager::State;

void LevelsManager::SubscribeAttempt() {
    Events::PlayerCrashed += &OnPlayerCrashed;
    Events::FinishState += &OnAttemptFinishState;
    Events::PlayerFinishedAndStopped += &OnPlayerFinishedAndStopped;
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
    isFinishStopped = false;
}

void LevelsManager::OnAttemptUpdate() {
    switch (StatesManager::currentState) {
    case State::Preload:
        ::Tolvar::Events::RequestReset();
        StatesManager::ChangeState(State::Menu);
        break;
    case State::Game: {
        if (!isCurrentLevelStarted || isCurrentLevelFinished)
            break;
        const Entities::Car* car = PlayerManager::GetPlayerCar();
        if (!car) {
            PerformLevelFailed();
            break;
        }
        const bool pushing = ControlManager::IsPointerDown() && ControlManager::IsControlAvailable() &&
                             !ControlManager::IsControlDisabledByLogic();
        // The body's whole speed: a car sliding sideways or spinning is still on its way.
        const float speed = car->GetBody() ? car->GetBody()->Velocity().Magnitude() : 0.0f;
        stuckSeconds = pushing && speed < stuckSpeed
                           ? stuckSeconds + Engine::Time::DeltaTime()
                           : 0;
        if (stuckSeconds >= stuckFailSeconds) {
            stuckSeconds = 0;
            PerformLevelFailed();
        }
        break;
    }
    case State::Finish: {
        finishSeconds += Engine::Time::UnscaledDeltaTime();
        const bool due = isCurrentLevelSucceed
                             ? (isFinishStopped && finishSeconds >= finishWonResetDelay) ||
                                   finishSeconds >= finishStopTimeout
                             : finishSeconds >= finishFailedResetDelay;
        if (due) {
            finishSeconds = 0;
            // Until the finish screen exists: a won level that ends in the chest room goes there.
            if (isCurrentLevelSucceed && ChestRewardsManager::IsChestRoomAvaliable() &&
                !LuckyBoxManager::IsCurrentLevelHasLuckyBox())
                StatesManager::ChangeState(State::ChestRoom);
            else
                Events::RequestCustomReset.Call();
        }
        break;
    }
    default:
        break;
    }
}

// The splash screen's part: cover, reset, uncover (the covering joins with the screens).
void LevelsManager::OnRequestCustomReset() {
    ::Tolvar::Events::RequestReset();
}

}  // namespace Tolvar::Application::Managers
