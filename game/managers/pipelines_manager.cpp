/*
 * Loads the list of rendering configurations once and applies the one whose index the application
 * settings name. Edited settings are applied immediately, while remote parameters just raise a
 * flag that the next Reset turns into an update. Both paths end in UpdatePipeline, which checks
 * the index against the loaded list before it touches the renderer.
 */
#include "game/managers/pipelines_manager.h"

#include "engine/core/log.h"
#include "engine/render/render_settings.h"
#include "framework/managers/performance_manager.h"
#include "framework/managers/render_pipeline.h"
#include "framework/managers/settings_manager.h"
#include "game/events/events.h"

namespace Tolvar::Application::Managers {

using ::Tolvar::Managers::PerformanceManager;
using ::Tolvar::Managers::RenderPipeline;
using ::Tolvar::Managers::SettingsManager;

void PipelinesManager::Initialize() {
    once.Run([] {
        Subscribe();
        pipelines = RenderPipeline::LoadAll(pipelinesFolderName);
        PerformanceManager::StopAnalysis();
    });
}

void PipelinesManager::Subscribe() {
    Events::RemoteParametersReceived += &OnRemoteParametersReceived;
    Events::SettingsChanged += &OnSettingsChanged;
    Events::Reset += &OnReset;
}

void PipelinesManager::UpdatePipeline() {
    // The range check needs the loaded list, so it is made sure of here; once the guard has run,
    // this call does nothing more.
    Initialize();
    const std::optional<int32_t> index = SettingsManager::ApplicationValue("pipeline");
    // With three configurations, 0 to 2 pass, while -1, 3 and a missing value are logged. The
    // emptiness test must stay first, since the others dereference the optional.
    if (!index || *index < 0 || *index >= static_cast<int32_t>(pipelines.size())) {
        Engine::Log::Error("settings.application: field 'pipeline': ",
                           index ? std::to_string(*index) : std::string("missing"), " is not one of the ",
                           pipelines.size(), " configurations under ", pipelinesFolderName,
                           "; the current one stays");
        return;
    }
    // Both lists are the folder in resource order, so an index names the same configuration.
    Engine::QualityLevels::SetCurrent(*index);
}

const std::vector<RenderPipeline*>& PipelinesManager::GetPipelines() {
    Initialize();
    return pipelines;
}

void PipelinesManager::OnRemoteParametersReceived(const std::string&) {
    // Several arrivals before a Reset collapse into one update.
    isPipelinesReloadRequired = true;
}

void PipelinesManager::OnSettingsChanged() {
    UpdatePipeline();
}

void PipelinesManager::OnReset() {
    if (!isPipelinesReloadRequired)
        return;
    // Cleared before the update, so an index that is refused is logged once and not again at each
    // later Reset.
    isPipelinesReloadRequired = false;
    UpdatePipeline();
}

void PipelinesManager::ResetForTests() {
    // These removals mirror Subscribe; a handler left behind would be called twice after the next
    // Initialize.
    Events::RemoteParametersReceived -= &OnRemoteParametersReceived;
    Events::SettingsChanged -= &OnSettingsChanged;
    Events::Reset -= &OnReset;
    once = InitOnce{};
    pipelines.clear();
    isPipelinesReloadRequired = false;
}

}  // namespace Tolvar::Application::Managers
