#pragma once
// Start-up data of the framework:
//   content/settings.yaml -> Settings/settings.yaml (the framework configuration, keys checked
//                            against the record the framework reads strictly) and one
//                            Settings/<name>.json data asset per entry of `assets`
//   content/mixer.yaml    -> Audio/Mixer.json (the audio module's mixer description)
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/content/source_fields.h"

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildSettings(const std::filesystem::path& contentDir, OutputFolder& out);
// A data asset of class `type` whose fields are the source's own (the game's loader checks them).
nlohmann::json DataAssetJson(const std::string& type, SourceFields& fields);
void BuildMixer(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
