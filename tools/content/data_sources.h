#pragma once
// Small data resources: fonts copied from the system's font folder, colour schemes and materials.
//   content/fonts.yaml            -> Fonts/<name>.ttf
//   content/schemes/game/*.yaml   -> Schemes/Game/<name>.json  (the level schemes)
//   content/schemes/store.yaml    -> Schemes/scheme.store.json (the store's scheme)
//   content/materials/<Name>.yaml -> Materials/<Name>.json      (the engine's material description)
#include <filesystem>

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildFonts(const std::filesystem::path& contentDir, OutputFolder& out);
void BuildSchemes(const std::filesystem::path& contentDir, OutputFolder& out);
void BuildMaterials(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
