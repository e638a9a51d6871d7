#pragma once
// The chest room's and the lucky box's pieces written into block descriptions, through the
// game's field tables (game/serialization/lucky_box_record.h):
//
//   chestRoute: [[x, y, z], ...]        (the finish block)
//       points of the player line past the road's own, in driving order: the drive from the
//       car's stop into the chest room, offered only in the chest room state;
//   luckyBox: {walls: [{mesh, position, yaw}], coins: [{mesh, position, yaw}], explosionPoint}
//       the lucky box: each wall and coin a kinematic body (box collider from its mesh's bounds)
//       under the root, which carries the LuckyBox entity naming them.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/vector.h"
#include "tools/content/block_markers.h"
#include "tools/content/model_source.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

// The chest route's points (none when the block has no route).
std::vector<Engine::Vector3> ReadChestRoute(SourceFields& block);

struct LuckyBoxParts {
    std::vector<std::pair<std::string, nlohmann::json>> root;  // the LuckyBox entity
    std::vector<MarkerElement> children;
};

// The lucky box's walls and coins as children of the root from index `firstChild` on.
LuckyBoxParts ReadLuckyBoxParts(SourceFields& block, int firstChild, const ModelCatalogue& models);

}  // namespace Tolvar::Tools
