#pragma once
// Start-up data of the framework:
//   content/settings.yaml -> Settings/settings.yaml (the framework configuration, keys checked
//                            against the record the framework reads strictly) and one
//                            Settings/<name>.json data asset per entry of `assets`
//   content/mixer.yaml    -> Audio/Mixer.json (the audio module's mixer description)
#include <filesystem>

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildSettings(const std::filesystem::path& contentDir, OutputFolder& out);
void BuildMixer(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
