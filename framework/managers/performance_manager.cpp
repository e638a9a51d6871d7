/*
 * Measures the frame rate in windows of frames and moves an index through the list of rendering
 * configurations, where a higher index is cheaper. Initialize loads the list, applies the stored
 * index and subscribes to events; from then on OnUpdate gathers frame times and hands each full
 * window to Measure. Steps go through ChangePipeline, which clamps the index and announces it, and
 * Measure then records the result with Save. All state is static and shared, and isRunning starts
 * as true, so measuring begins without a call to StartAnalysis.
 */
#include "framework/managers/performance_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "framework/events/events.h"
#include "framework/managers/render_pipeline.h"
#include "framework/managers/storage_manager.h"

namespace Tolvar::Managers {

namespace {
int32_t SlowFramesFromEnvironment() {
    const char* text = std::getenv(PerformanceManager::slowFramesVariable);
    // Unset or empty means no slowdown and is not worth a warning.
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // A leftover character rejects text such as "12ms". The range test also covers numbers too
    // large for long, which strtol returns as the type's limit.
    if (*end != '\0' || value < 0 || value > 1000) {
        Engine::Log::Warning(PerformanceManager::slowFramesVariable, "=", text,
                             " is not a number of milliseconds from 0 to 1000; ignored");
        return 0;
    }
    return static_cast<int32_t>(value);
}
}  // namespace

void PerformanceManager::Initialize() {
    once.Run([] {
        // The list has to be loaded before the stored choice is applied, because ChangePipeline
        // clamps against its size.
        assets = RenderPipeline::LoadAll(pipelinesFolderName);
        if (assets.empty()) {
            Engine::Log::Warning("Performance: no rendering configurations under ", pipelinesFolderName,
                                 "; the renderer keeps its own");
        } else {
            std::vector<Engine::QualitySettings> levels;
            for (const RenderPipeline* p : assets) levels.push_back(p->ToQualitySettings());
            Engine::QualityLevels::Set(std::move(levels));
        }
        currentPipeline = StorageManager::GetInt(StorageKeys::currentPipeline);
        // ChangePipeline calls Initialize itself, so this is a nested call into `once`, which must
        // not run this body a second time.
        ChangePipeline(currentPipeline);
        Events::ApplicationResumed += &OnApplicationResumed;
        Events::Update += &OnUpdate;
        slowFramesMilliseconds = SlowFramesFromEnvironment();
        if (slowFramesMilliseconds > 0) {
            Engine::Log::Info("Performance: every frame is ", slowFramesMilliseconds, " ms longer (",
                              slowFramesVariable, "); the frame rate is measured all the run");
            // Subscribed only in slow-frame mode, where OnApplicationStarted restarts the
            // analysis.
            Events::ApplicationStarted += &OnApplicationStarted;
        }
    });
}

int32_t PerformanceManager::GetCurrentPipeline() {
    Initialize();
    return currentPipeline;
}

void PerformanceManager::ChangePipeline(int32_t index) {
    Initialize();
    // With three configurations `last` is 2, so 5 becomes 2 and -1 becomes 0. With none it is 0,
    // and the event is still raised with index 0.
    const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(assets.size()) - 1);
    index = std::clamp(index, 0, last);
    currentPipeline = index;
    if (!assets.empty())
        Engine::QualityLevels::SetCurrent(index);
    Events::PipelineChanged.Call(index);
}

void PerformanceManager::StartAnalysis() {
    Initialize();
    // Starts a fresh window and a fresh count of good measurements, but does not lift a ban on
    // upgrades set by an earlier slow window.
    counterFrames = 0;
    counterSucceed = 0;
    counterTimes = 0.0f;
    isRunning = true;
}

void PerformanceManager::StopAnalysis() {
    Initialize();
    isRunning = false;
}

bool PerformanceManager::IsRunning() {
    return isRunning;
}

bool PerformanceManager::IsPipelineUpgradeAllowed() {
    return allowPipelineUpgrade;
}

int32_t PerformanceManager::GetSucceedCount() {
    return counterSucceed;
}

const std::vector<RenderPipeline*>& PerformanceManager::GetPipelines() {
    Initialize();
    return assets;
}

void PerformanceManager::OnUpdate() {
    // Comes before the isRunning test, so frames are lengthened even while the analysis is
    // stopped.
    if (slowFramesMilliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(slowFramesMilliseconds));
    if (!isRunning)
        return;
    // Unscaled time keeps the game's time scale out of the measured frame rate.
    counterTimes += Engine::Time::UnscaledDeltaTime();
    if (++counterFrames >= frames)
        Measure();
}

void PerformanceManager::Measure() {
    // The inverse of the average frame time: 300 frames in 7.5 seconds give 40 fps. With no time
    // recorded the result is 0, which avoids a division by zero.
    const float fps = counterTimes > 0.0f ? 1.0f / (counterTimes / static_cast<float>(counterFrames)) : 0.0f;
    counterFrames = 0;
    counterTimes = 0.0f;
    if (fps < framesFailed) {
        allowPipelineUpgrade = false;
        counterSucceed = 0;
        // Remembered because the clamp in ChangePipeline may leave the index where it was; the
        // comparison below picks the log message.
        const int32_t before = currentPipeline;
        ChangePipeline(currentPipeline + 1);
        Save();
        if (currentPipeline != before)
            Engine::Log::Info("Performance: ", fps, " fps; pipeline ", before, " -> ", currentPipeline);
        else
            Engine::Log::Info("Performance: ", fps, " fps on the cheapest pipeline, ", currentPipeline);
    }
    if (fps > framesSucceed && allowPipelineUpgrade) {
        // The comparison sees the count before the increment: the first good window compares 0,
        // the seventh compares 6 with 5 and triggers the step.
        if (counterSucceed++ > succeedCount) {
            counterSucceed = 0;
            const int32_t before = currentPipeline;
            ChangePipeline(currentPipeline - 1);
            Save();
            Engine::Log::Info("Performance: ", fps, " fps; pipeline ", before, " -> ", currentPipeline);
        }
    }
}

void PerformanceManager::Save() {
    // Written, not flushed: the next Save() of any manager makes it durable.
    StorageManager::SetInt(currentPipelineKey, currentPipeline);
}

void PerformanceManager::OnApplicationResumed() {
    // Drops the partly filled window so that frames from before and after the break are not
    // averaged together. The count of good windows is kept.
    counterTimes = 0.0f;
    counterFrames = 0;
}

void PerformanceManager::OnApplicationStarted() {
    StartAnalysis();
}

// Restores the fields to their initial values from the header. The renderer's quality levels and
// the stored choice are not touched.
void PerformanceManager::ResetForTests() {
    Events::ApplicationResumed -= &OnApplicationResumed;
    Events::Update -= &OnUpdate;
    Events::ApplicationStarted -= &OnApplicationStarted;
    once = InitOnce{};
    assets.clear();
    currentPipeline = 2;
    allowPipelineUpgrade = true;
    isRunning = true;
    counterFrames = 0;
    counterTimes = 0.0f;
    counterSucceed = 0;
    slowFramesMilliseconds = 0;
}

}  // namespace Tolvar::Managers
