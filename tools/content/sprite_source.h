#pragma once
// content/sprites/<group>.yaml -> Sprites/<name>.png and Sprites/<name>.sprite.json per sprite.
#include <filesystem>

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildSprites(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
