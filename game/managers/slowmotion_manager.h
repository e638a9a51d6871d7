#pragma once
// Slow motion: tweens the engine's global time scale, and with it the physics step (v x 0.02 s,
// so at scale 0 the simulation stands still), over unscaled time under the tween id
// "slowmotion". A new request replaces the running one; a reset restores normal time at once.
// Scenario stops slow the game to 0.1 and back; the tutorial freezes it over half a second and
// restores it at once.
#include <functional>
#include <string_view>

#include "engine/tween/tween.h"
#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class SlowmotionManager {
public:
    static constexpr std::string_view slowmotionTweenName = "slowmotion";
    // The physics step at scale 1: the step the cars are tuned for (their accelerations are per step).
    static constexpr float normalFixedDeltaTime = 0.02f;
    using Callback = std::function<void()>;

    // Whether scenario stops slow the game. Off until the scenario offer screen decides a stop:
    // without it a stop slowed to 0.1 would crawl on for minutes of real time.
    static inline bool slowScenarioStops = false;

    static void Initialize();

    static float scenarioEnterTransitionTime();
    static float scenarioExitTransitionTime();

    // Raises SlowMotionStarted, then tweens.
    static void Start(float time, float scale, Callback callback = {});
    // Tweens, then raises SlowMotionFinished at the end.
    static void Stop(float time, float scale, Callback callback = {});
    static Engine::Sequence Tween(float time, float scale, Callback callback = {});
    // The time scale v and the physics step v / 60 s.
    static void SetScale(float scale);

    static void OnReset();
    static void OnScenarioStopStarted() {
        if (slowScenarioStops)
            Start(scenarioEnterTransitionTime(), 0.1f);
    }
    static void OnScenarioStopFinished() {
        if (slowScenarioStops)
            Stop(scenarioExitTransitionTime(), 1.0f);
    }
    static void OnTutorialTriggerConnected() { Start(0.5f, 0.0f); }
    static void OnTutorialPlayerStoppedCar() { Stop(0.0f, 1.0f); }

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
