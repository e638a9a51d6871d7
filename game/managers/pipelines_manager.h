#pragma once
// The game's choice of rendering configuration: at start-up it stops the framework's frame-rate
// analysis (which applies the stored choice as it starts), and from then on applies the tuning
// asset's `pipeline` when the settings are edited, or at the first Reset after remote
// parameters arrived. Neither PipelineChanged nor "currentPipeline" is touched.
#include <string>
#include <vector>

#include "framework/director/init_once.h"

namespace Tolvar::Managers {
class RenderPipeline;
}

namespace Tolvar::Application::Managers {

class PipelinesManager {
public:
    static constexpr const char* pipelinesFolderName = "Pipelines";

    static inline bool isPipelinesReloadRequired = false;

    static void Initialize();
    static void Subscribe();

    // Makes the tuning asset's `pipeline` the renderer's configuration. An index outside the
    // list is logged (naming the asset and the field) and changes nothing.
    static void UpdatePipeline();
    static const std::vector<::Tolvar::Managers::RenderPipeline*>& GetPipelines();

    static void OnRemoteParametersReceived(const std::string& parameters);
    static void OnSettingsChanged();
    static void OnReset();

    static void ResetForTests();

private:
    static inline InitOnce once;
    static inline std::vector<::Tolvar::Managers::RenderPipeline*> pipelines;
};

}  // namespace Tolvar::Application::Managers
