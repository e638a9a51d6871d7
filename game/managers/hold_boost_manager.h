#pragma once
// The hold boost: a steady finger at speed fills a gauge; full, the car gets its hold-boost
// tuning for `holdBoostEffectDuration` seconds with touch control taken away; then the gauge is
// empty and fills again.
//
// States: unavailable -> (BecomeAvailable) progress -> (full) started -> (drained) progress ...;
// any -> unavailable. Unavailable at start-up and after every reset; available on entering Game
// or when a launch ends (when CanBecomeAvailable: level >= holdBoostlevel, not the tutorial, the
// boost enabled, the car not launched); withdrawn on Finish, Lose or Revive, an accepted scenario
// and, while filling, within holdBoostDisableFinishDistance of the level's end (measured along
// the track, so turns do not shift it). The progress survives becoming available again, not
// becoming unavailable.
//
// Progress state, each frame: frozen while control is unavailable; with the finger down (and the
// car on its wheels: in the air the gauge holds) it fills
// by min(forward speed / the car's speed cap, 1) x dt x 100 / holdBoostTimeToFullProgress (rolling
// backwards lowers it), else it drains by dt x 100 / holdBoostTimeToZeroProgress, never below 0.
// Started state, each frame while control is not taken by a lift or a scenario stop: it drains by
// dt x 100 / holdBoostEffectDuration, raises HoldBoostPreFinished once a second before the end,
// and at 0 finishes (control given back, a held finger re-opening the throttle).
#include <cstdint>

#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class HoldBoostManager {
public:
    class State {
    public:
        virtual ~State() = default;
        virtual void UpdateProgress() = 0;
    };
    class UnavailableState : public State {
    public:
        void UpdateProgress() override {}
    };
    class ProgressState : public State {
    public:
        void UpdateProgress() override;
    };
    class StartedState : public State {
    public:
        static constexpr float preFinishTime = 1.0f;  // s before the end
        bool preFinishStarted = false;
        void ResetState() { preFinishStarted = false; }
        void UpdateProgress() override;
    };

    static inline float currentProgress = 0;  // 0 ... 100
    static UnavailableState unavailableState;
    static ProgressState progressState;
    static StartedState startedState;
    static State* currentState;

    static void Initialize();

    static bool IsAvailable() { return currentState != &unavailableState; }
    static bool IsStarted() { return currentState == &startedState; }
    static float GetCurrentProgress() { return currentProgress / 100.0f; }
    static bool CanBecomeAvailable();
    static void BecomeAvailable();
    static void BecomeUnavailable();
    static void Start();
    static void Finish();
    static bool IsPlayerNearFinish();

    static void OnPreReset();
    static void OnStateChanged();
    static void OnLaunchFinished();
    static void OnScenarioAccepted();
    static void OnLiftDeactivated();
    static void OnUpdate();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
