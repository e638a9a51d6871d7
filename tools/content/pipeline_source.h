#pragma once
// Rendering configurations: content/pipelines/<name>.yaml -> Pipelines/<name>.json, data assets
// of class Tolvar.Managers.RenderPipeline whose values go through the same field table the game
// reads (framework/managers/render_pipeline_record.h). The game takes them in file-name order,
// richest first, so the names start with their place: 0_ultra, 1_high, 2_full ...
#include <filesystem>

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildPipelines(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
