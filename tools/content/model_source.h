#pragma once
// content/models/<name>.yaml -> Models/<name>.glb (one mesh per piece) and, when the file has road
// or car pieces, Models/<name>.pieces.json: each road piece's centre-line length and exit pose,
// each car body's wheel hub positions.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/mesh_builder.h"
#include "tools/content/output_folder.h"
#include "tools/content/road_meshes.h"

namespace Tolvar::Tools {

// Every built piece by its resource path ("Models/road%Straight10"), for the block builder.
struct PieceInfo {
    Engine::Bounds bounds;
    std::optional<RoadPath> road;         // set for road pieces
    std::vector<Engine::Vector3> wheels;  // car bodies: hubs front left, front right, back left, back right
    std::vector<Engine::Bounds> hull;     // car bodies: the solid boxes, chassis first (BuildCarBody)
};
using ModelCatalogue = std::map<std::string, PieceInfo>;

struct ModelFile {
    std::vector<std::unique_ptr<Engine::Mesh>> meshes;  // named after their pieces
    std::string piecesJson;                             // empty without road or car pieces
    std::map<std::string, RoadPath> roads;
    std::map<std::string, std::vector<Engine::Vector3>> wheels;  // car bodies' hubs
    std::map<std::string, std::vector<Engine::Bounds>> hulls;    // car bodies' solid boxes
};

ModelFile ReadModel(const std::filesystem::path& file, const std::string& displayName);
ModelCatalogue BuildModels(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
