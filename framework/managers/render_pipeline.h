#pragma once
// A rendering configuration as content: the data asset "Pipelines/<name>" (JSON, "$type"
// "Tolvar.Managers.RenderPipeline") holding the values of render_pipeline_record.h. The list
// under "Pipelines", in resource order, runs from the richest configuration to the cheapest.
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/render_settings.h"
#include "framework/managers/render_pipeline_record.h"
#include "framework/settings/data_asset.h"

namespace Tolvar::Managers {

class RenderPipeline : public DataAssetOf<RenderPipeline>, public RenderPipelineRecord {
public:
    static constexpr const char* pipelinesFolderName = "Pipelines";

    static constexpr auto Fields() { return RenderPipelineRecord::Fields(); }

    // The engine's form of this configuration (named after the asset).
    Engine::QualitySettings ToQualitySettings() const;

    // Registers the class and the data asset loader (idempotent), then loads every configuration
    // under `folder` in resource order. A malformed file or a value the renderer cannot honour
    // throws, naming the file and the field; other data assets there are skipped with a warning.
    static std::vector<RenderPipeline*> LoadAll(std::string_view folder = pipelinesFolderName);
};

}  // namespace Tolvar::Managers
