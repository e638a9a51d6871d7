// How an attempt ends: a crash fails it; the car gone from the world (fallen, removed) or wedged
// (held at full throttle without moving) fails it too, so an attempt never waits for ever. What
// follows the end (the finish, restart and revive screens, the curtain's reset) is the screens'.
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
    Events::PlayerFinishedAndStopped += &OnPlayerFinishedAndStopped;
    Events::Update += &OnAttemptUpdate;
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
    default:
        break;
    }
}

}  // namespace Tolvar::Application::Managers
