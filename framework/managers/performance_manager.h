#pragma once
// Chooses the rendering configuration ("Pipelines", richest first). At start-up the stored
// choice ("currentPipeline", default 2) is applied; while the analysis runs, every 300 frames
// the measured frame rate steps the choice: below 50 fps one step cheaper at once (and no
// climbing back for the rest of the run), above 58 fps one step richer at the seventh such
// measurement (measurements from 50 to 58 fps leave the count alone).
//
// Demonstration: the environment variable TOLVAR_SLOW_FRAMES_MS=N makes every frame N
// milliseconds longer and keeps the analysis running after start-up (the game stops it
// otherwise), so a run shows the steps in the log.
#include <cstdint>
#include <vector>

#include "framework/director/init_once.h"

namespace Tolvar::Managers {

class RenderPipeline;

class PerformanceManager {
public:
    static constexpr const char* currentPipelineKey = "currentPipeline";
    static constexpr const char* pipelinesFolderName = "Pipelines";
    static constexpr int32_t frames = 300;
    static constexpr int32_t framesSucceed = 58;
    static constexpr int32_t framesFailed = 50;
    static constexpr int32_t succeedCount = 5;
    static constexpr const char* slowFramesVariable = "TOLVAR_SLOW_FRAMES_MS";

    // Once: loads the configurations into the renderer's list, applies the stored choice,
    // subscribes to ApplicationResumed and Update.
    static void Initialize();

    static int32_t GetCurrentPipeline();
    // Clamps into the list, makes that configuration the renderer's, raises PipelineChanged.
    // Does not write the store.
    static void ChangePipeline(int32_t index);
    static void StartAnalysis();
    static void StopAnalysis();
    static bool IsRunning();
    static bool IsPipelineUpgradeAllowed();
    static int32_t GetSucceedCount();
    static const std::vector<RenderPipeline*>& GetPipelines();

    static void OnUpdate();
    static void OnApplicationResumed();
    static void OnApplicationStarted();

    static void ResetForTests();

private:
    static void Measure();
    static void Save();

    static inline InitOnce once;
    static inline std::vector<RenderPipeline*> assets;
    static inline int32_t currentPipeline = 2;
    static inline bool allowPipelineUpgrade = true;
    static inline bool isRunning = true;
    static inline int32_t counterFrames = 0;
    static inline float counterTimes = 0.0f;
    static inline int32_t counterSucceed = 0;
    static inline int32_t slowFramesMilliseconds = 0;
};

}  // namespace Tolvar::Managers
