/*
 * Runs the hold boost as a small state machine: one pointer selects which state object handles the
 * frame, and the transition functions move it, set the shared gauge and raise the events. The
 * gauge serves two purposes, filling in the progress state and acting as the remaining time in the
 * started state. Game events decide when the boost is offered or withdrawn, while the frame update
 * decides when it starts and ends.
 */
#include "game/managers/hold_boost_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"
#include "game/managers/control_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using GameState = StatesManager::State;

HoldBoostManager::UnavailableState HoldBoostManager::unavailableState;
HoldBoostManager::ProgressState HoldBoostManager::progressState;
HoldBoostManager::StartedState HoldBoostManager::startedState;
// Points at one of the three static objects above and is never null, so OnUpdate calls through it
// unchecked and IsAvailable can compare addresses.
HoldBoostManager::State* HoldBoostManager::currentState = &HoldBoostManager::unavailableState;

void HoldBoostManager::Initialize() {
    once.Run([] {
        currentState = &unavailableState;
        ::Tolvar::Events::PreReset += &OnPreReset;
        Events::StateChanged += &OnStateChanged;
        Events::LaunchFinished += &OnLaunchFinished;
        Events::ScenarioAccepted += &OnScenarioAccepted;
        Events::LiftDeactivated += &OnLiftDeactivated;
        ::Tolvar::Events::Update += &OnUpdate;
    });
}

bool HoldBoostManager::CanBecomeAvailable() {
    const Settings::Application& s = SettingsManager::settings();
    // No player car counts as not launched, so a missing car does not block the boost.
    const Entities::Car* car = PlayerManager::GetPlayerCar();
    return LevelsManager::currentLevelIndex >= s.holdBoostlevel && !LevelsManager::IsTutorialLevel() &&
           s.isHoldBoostEnabled && !(car && car->IsLaunched());
}

void HoldBoostManager::BecomeAvailable() {
    currentState = &progressState;
    Events::HoldBoostBecameAvailable.Call();
}

void HoldBoostManager::BecomeUnavailable() {
    currentState = &unavailableState;
    currentProgress = 0;
    startedState.ResetState();
    // Raised even when the gauge was only filling, so a listener may get it without a
    // HoldBoostStarted before it.
    Events::HoldBoostFinished.Call();
    Events::HoldBoostBecameUnavailable.Call();
}

void HoldBoostManager::Start() {
    currentState = &startedState;
    // The last fill step may overshoot, say to 100.4; exactly 100 makes the boost last its set
    // duration.
    currentProgress = 100;
    startedState.ResetState();
    ControlManager::DisableControl();
    Events::HoldBoostStarted.Call();
}

void HoldBoostManager::Finish() {
    currentState = &progressState;
    currentProgress = 0;
    startedState.ResetState();
    ControlManager::EnableControl(true);
    Events::HoldBoostFinished.Call();
}

bool HoldBoostManager::IsPlayerNearFinish() {
    if (!PlayerManager::GetPlayerCar())
        return false;
    // Both values shift together when a scenario begins. With 200 m of level and 170 m covered, 30
    // m are left, which is near for a limit of 40.
    const float left = LevelsManager::GetLevelLength() - LevelsManager::GetLevelLengthProgress();
    return left < static_cast<float>(SettingsManager::settings().holdBoostDisableFinishDistance);
}

void HoldBoostManager::ProgressState::UpdateProgress() {
    if (IsPlayerNearFinish()) {
        BecomeUnavailable();
        // Without this return the gauge just emptied could fill again in the same frame, and even
        // start a boost.
        return;
    }
    if (!ControlManager::IsControlAvailable())
        return;
    const Settings::Application& s = SettingsManager::settings();
    const float dt = Engine::Time::DeltaTime();
    if (ControlManager::isPointerDown) {
        const Entities::Car* car = PlayerManager::GetPlayerCar();
        // Off the road (a jump, a crest) the gauge holds: a boost never starts in the air.
        if (car && !car->IsAllWheelsGrounded())
            return;
        const float cap = car ? car->GetMaxSpeed() : 0.0f;
        // Only the upper end is capped here. At 15 m/s with a cap of 30, k is 0.5; with a 5 s fill
        // time, a frame of 0.02 s adds 0.5 x 0.02 x 100 / 5 = 0.2. Without a car k is 0 and the
        // gauge holds.
        const float k = cap > 0 ? std::min(car->GetCurrentSpeed() / cap, 1.0f) : 0.0f;
        if (s.holdBoostTimeToFullProgress > 0)
            currentProgress += k * dt * 100.0f / s.holdBoostTimeToFullProgress;
        else if (k > 0)
            currentProgress = 100;  // no fill time: full at once
        // A negative speed gives a negative k, which could take the gauge below empty.
        currentProgress = std::max(currentProgress, 0.0f);
        if (currentProgress >= 100)
            Start();
    } else {
        const float drain =
            s.holdBoostTimeToZeroProgress > 0 ? dt * 100.0f / s.holdBoostTimeToZeroProgress : 100.0f;
        currentProgress = std::max(currentProgress - drain, 0.0f);
    }
}

void HoldBoostManager::StartedState::UpdateProgress() {
    // A lift or a scenario stop pauses the boost's clock.
    if (ControlManager::isControlDisabledByLogic)
        return;
    const float duration = SettingsManager::settings().holdBoostEffectDuration;
    const float dt = Engine::Time::DeltaTime();
    // A duration of zero or less empties the gauge in one step, so the boost finishes on its first
    // running frame and skips the pre-finish event.
    currentProgress -= duration > 0 ? dt * 100.0f / duration : 100.0f;
    // The remaining second is turned into gauge units: for a 5 s boost the threshold is 1 x 100 /
    // 5 = 20. The flag keeps the event to one call per boost, until ResetState clears it.
    if (!preFinishStarted && duration > 0 && currentProgress <= preFinishTime * 100.0f / duration) {
        preFinishStarted = true;
        Events::HoldBoostPreFinished.Call();
    }
    if (currentProgress <= 0)
        Finish();
}

void HoldBoostManager::OnPreReset() {
    if (IsAvailable())
        BecomeUnavailable();
}

void HoldBoostManager::OnStateChanged() {
    const GameState state = StatesManager::currentState;
    if (state == GameState::Game) {
        if (!IsAvailable() && CanBecomeAvailable())
            BecomeAvailable();
    } else if (state == GameState::Finish || state == GameState::Lose || state == GameState::Revive) {
        if (IsAvailable())
            BecomeUnavailable();
    }
}

void HoldBoostManager::OnLaunchFinished() {
    if (!IsAvailable() && CanBecomeAvailable())
        BecomeAvailable();
}

void HoldBoostManager::OnScenarioAccepted() {
    if (IsAvailable())
        BecomeUnavailable();
}

void HoldBoostManager::OnLiftDeactivated() {
    // A boost still running keeps touch control off after the lift; Finish gives it back.
    if (IsStarted())
        ControlManager::DisableControl();
}

void HoldBoostManager::OnUpdate() {
    currentState->UpdateProgress();
}

}  // namespace Tolvar::Application::Managers
