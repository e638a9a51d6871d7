#pragma once
// The chest room's and the lucky box's pieces written into block descriptions, through the
// game's field tables (game/serialization/lucky_box_record.h):
//
//   chestRoute: [[x, y, z], ...]        (the finish block)
//       points of the player line past the road's own, in driving order: the drive from the
//       car's stop into the chest room, offered only in the chest room state;
//   luckyBox: {walls: [{mesh, position, yaw}], coins: [{mesh, position, yaw}], explosionPoint}
//       the lucky box: each wall and coin a kinematic body (box collider from its mesh's bounds)
//       under the root, which carries the LuckyBox entity naming them; its burst is a pooled
//       ParticleLuckyBox at the explosion point, the child right after the coins.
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
    std::vector<nlohmann::json> pooled;  // the burst, a pooled element at its own child index
};

// The lucky box's walls and coins as children of the root from index `firstChild` on, its burst
// the child after them.
LuckyBoxParts ReadLuckyBoxParts(SourceFields& block, int firstChild, const ModelCatalogue& models);

}  // namespace Tolvar::Tools
