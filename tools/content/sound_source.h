#pragma once
// content/sounds/<group>.yaml -> Audio/<name>.wav for each of `sounds` and Audio/<name>.ogg for
// each of `music`.
#include <filesystem>

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildSounds(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
