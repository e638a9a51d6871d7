#pragma once
// Levels and parts: content/levels/<type>/<NNN>[-words].yaml -> Levels/<type>/<NNN>[-words].json
// (the level set of that levels type, in number order: 000 is the tutorial) and
// content/parts/{Launch,Bank,Monster}/<name>.yaml -> Parts/<kind>/<name>.json. Each names its
// blocks among those built from content/blocks; a level also names its colour scheme and may
// name its cargo. docs/content.md describes the fields.
#include <filesystem>

#include "tools/content/block_source.h"
#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildLevels(const std::filesystem::path& contentDir, const BlockCatalogue& blocks, OutputFolder& out);

}  // namespace Tolvar::Tools
