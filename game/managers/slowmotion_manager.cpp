/*
 * Turns game events into changes of the global time scale. Start and Stop both go through Tween,
 * which feeds SetScale step by step; they differ in which event they raise and when. Tween kills
 * by name whatever ran before, so a single ramp drives the scale.
 */
#include "game/managers/slowmotion_manager.h"

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "game/events/events.h"
#include "game/managers/settings_manager.h"

namespace Tolvar::Application::Managers {

void SlowmotionManager::Initialize() {
    once.Run([] {
        ::Tolvar::Events::Reset += &OnReset;
        Events::ScenarioStopStarted += &OnScenarioStopStarted;
        Events::ScenarioStopFinished += &OnScenarioStopFinished;
        Events::TutorialTriggerConnected += &OnTutorialTriggerConnected;
        Events::TutorialPlayerStoppedCar += &OnTutorialPlayerStoppedCar;
        // Normal time and the game's physics step from the start (this also readies the tweens'
        // pools, so the first coins on the track allocate nothing).
        OnReset();
    });
}

float SlowmotionManager::scenarioEnterTransitionTime() {
    return SettingsManager::settings().slowmotionEnterScenarioTransitionTime;
}

float SlowmotionManager::scenarioExitTransitionTime() {
    return SettingsManager::settings().slowmotionExitScenarioTransitionTime;
}

void SlowmotionManager::SetScale(float scale) {
    Engine::Time::SetTimeScale(scale);
    // The scale is read back after being set, so the physics step follows the value the engine
    // holds: at 0.1 it is 0.1 x 0.02 = 0.002 s.
    Engine::Time::state.fixedDeltaTime = Engine::Time::TimeScale() * normalFixedDeltaTime;
}

Engine::Sequence SlowmotionManager::Tween(float time, float scale, Callback callback) {
    Engine::Tweens::KillById(slowmotionTweenName);
    Engine::Sequence sequence = Engine::Tweens::CreateSequence();
    // Begins at the scale in force now, so a ramp cut off at 0.55 goes on from 0.55 without a
    // jump.
    sequence.Append(
        Engine::Tweens::Value(Engine::Time::TimeScale(), scale, time, [](float v) { SetScale(v); }));
    sequence.AppendCallback([callback] {
        if (callback)
            callback();
    });
    // Unscaled time is needed here: on scaled time a ramp down to 0 would slow itself as well.
    sequence.SetUpdate(true).SetId(slowmotionTweenName);
    return sequence;
}

void SlowmotionManager::Start(float time, float scale, Callback callback) {
    Events::SlowMotionStarted.Call();
    Tween(time, scale, std::move(callback));
}

void SlowmotionManager::Stop(float time, float scale, Callback callback) {
    Engine::Sequence sequence = Tween(time, scale, std::move(callback));
    // Appended after Tween's own callback, so the caller's callback runs before
    // SlowMotionFinished.
    sequence.AppendCallback([] { Events::SlowMotionFinished.Call(); });
}

void SlowmotionManager::OnReset() {
    // Killed first, or a running ramp would overwrite the 1.0 at its next step.
    Engine::Tweens::KillById(slowmotionTweenName);
    SetScale(1.0f);
}

}  // namespace Tolvar::Application::Managers
