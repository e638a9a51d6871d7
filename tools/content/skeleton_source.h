#pragma once
// content/skeletons/<group>.yaml -> Skeletons/<name>.json (the engine's skeleton format) and its
// atlas Skeletons/<name>Atlas.png, per skeleton. Each entry names a recipe that paints the parts
// and keys the animations (the interface's hand, star badge and sparkles).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

const std::vector<std::string>& SkeletonRecipeNames();
void BuildSkeletons(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
