#pragma once
// content/models/<name>.yaml -> Models/<name>.glb (one mesh per piece) and, when the file has road
// pieces, Models/<name>.pieces.json with each road piece's centre-line length and exit pose.
#include <filesystem>
#include <memory>
#include <string>

#include "tools/content/mesh_builder.h"
#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

struct ModelFile {
    std::vector<std::unique_ptr<Engine::Mesh>> meshes;  // named after their pieces
    std::string piecesJson;  // empty when the file has no road pieces
};

ModelFile ReadModel(const std::filesystem::path& file, const std::string& displayName);
void BuildModels(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
