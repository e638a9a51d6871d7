/*
 * Keeps one process-wide clock in a static State behind read-only getters, with SetTimeScale as
 * the setter beside them. Scene::RunFrame advances it, and the first scene resets it.
 */
#pragma once
// Frame time. The scene's frame loop writes it; everything else reads it.
#include <cstdint>

namespace Engine {

class Time {
public:
    static float DeltaTime() { return state.deltaTime; }
    static float UnscaledDeltaTime() { return state.unscaledDeltaTime; }
    static float FixedDeltaTime() { return state.fixedDeltaTime; }
    static float TimeScale() { return state.timeScale; }
    // A negative scale becomes 0, so scaled time can stop but not run backwards.
    static void SetTimeScale(float scale) { state.timeScale = scale < 0.0f ? 0.0f : scale; }
    static double TimeSinceStart() { return state.time; }
    static double UnscaledTime() { return state.unscaledTime; }
    static double FixedTime() { return state.fixedTime; }
    static int64_t FrameCount() { return state.frameCount; }
    static bool InFixedStep() { return state.inFixedStep; }
    static float MaximumDeltaTime() { return state.maximumDeltaTime; }

    // Called by the frame loop only.
    struct State {
        // Holds fixedDeltaTime while a fixed step runs.
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.0f;
        float maximumDeltaTime = 1.0f / 3.0f;
        // Running totals are doubles, so small frame times still register after a long run.
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State state;
    // Also puts the time scale and step sizes back to their defaults.
    static void Reset() { state = State{}; }
};

}  // namespace Engine
