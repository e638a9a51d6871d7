#pragma once
// content/blocks/*.yaml -> Data/Blocks/<folder>/<name>.json (block descriptions), and
// content/serialization.yaml -> Settings/config.serialization.json (the component kinds, whose
// order gives every mask its bits, and the masked pools: every mask the blocks use is included).
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/vector.h"

#include "tools/content/model_source.h"
#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

// What levels and parts may name: every block written, by resource path ("Data/Blocks/Base/Block.1").
struct BuiltBlock {
    std::string set;       // the folder under Data/Blocks, or under Data/ for a data folder ("Rocks")
    Engine::Vector4 size;  // the exit offset and the length along the track (w)
};
using BlockCatalogue = std::map<std::string, BuiltBlock>;

BlockCatalogue BuildBlocks(const std::filesystem::path& contentDir, const ModelCatalogue& models,
                           OutputFolder& out);

// The text form of a mask over `kinds` (positions in the configured kind list): one character
// U+0100 + byte per byte up to the last non-zero one, UTF-8 encoded.
std::string MaskText(const std::vector<int>& bits);

}  // namespace Tolvar::Tools
