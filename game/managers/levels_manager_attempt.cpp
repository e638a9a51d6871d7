// How an attempt ends besides the per-frame check (levels_manager.cpp): a crash fails it at once
// (the state follows at the next check); the car gone from the world (fallen, removed) or wedged
// (held at full throttle without moving) fails it too, so an attempt never waits for ever.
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
    Events::Update += &OnAttemptUpdate;
}

// A crash after the attempt has ended (the won car rolling to its stop) changes nothing: the
// result is already given and saved.
void LevelsManager::OnPlayerCrashed() {
    if (!isCurrentLevelFinished)
        PerformLevelFailed();
}

void LevelsManager::OnAttemptFinishState() {
    stuckSeconds = 0;
}

void LevelsManager::OnAttemptUpdate() {
    if (StatesManager::currentState != State::Game || !isCurrentLevelStarted || isCurrentLevelFinished)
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

}  // namespace Tolvar::Application::Managers
