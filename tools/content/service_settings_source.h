#pragma once
// Settings of the services and the timed gifts: content/services/<name>.yaml ->
// Settings/settings.<name>.yaml, read strictly through the record the framework reads (every
// key must be one of its fields, of the right type), checked by the record's own rules, and
// written out in full so the file says every value the game will use.
//   rewards   the reward ladder            present   the presents' cycle
//   analytics the analytics catalogue      backend   the backend address and limits
//   desktop   the desktop store's offers and the local game services' player
#include <filesystem>

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildServiceSettings(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
