#pragma once
// The game's markers written into a block description: the BlockInfo (or its rotary, finish or
// scenario kind) on the block root with its player and bot navigation points, the exit of a
// turning block, and the block entities a source names (StartGate, Remover, Creater, Tree).
// Records are written through the game's field tables (game/serialization/block_marker_records.h).
//
// Source fields (all optional; content/blocks/start.yaml describes them):
//   marker: block | finish | scenario | none   (default: block for track sets, none for data folders;
//           a road that turns makes a block rotary by itself)
//   scenario: {type: Bank | Monster, playerSpawn: [x, y, z], botSpawn: [x, y, z]}
//   botLane: metres right of the centre line for the bot line (negative: left); no bot line without
//   cameraFollowsPoints: bool
//   entities: [{kind: StartGate | Remover | Creater | Tree, position, yaw, mesh, size, interval}]
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/vector.h"
#include "tools/content/model_source.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

// One element the markers add: its index path and its components (full kind name, values).
struct MarkerElement {
    std::vector<int> path;
    std::vector<std::pair<std::string, nlohmann::json>> components;
};

struct BlockShape {
    bool track = true;                       // a track set (under Data/Blocks)
    std::vector<Engine::Vector3> centre;     // the navigation points, in driving order
    Engine::Vector3 exitPosition;            // where the next block attaches
    float exitYaw = 0;                       // degrees, positive right
    int navigationIndex = 0;                 // child index of the "navigation" parent
    int nextChild = 0;                       // the first free child index of the root
    const ModelCatalogue* models = nullptr;  // the pieces an entity's mesh may name
};

struct BlockMarkers {
    std::vector<std::pair<std::string, nlohmann::json>> root;  // components for the root element
    std::vector<MarkerElement> children;
    // Pooled entities (a copy of their template each) under the children above, in order.
    std::vector<nlohmann::json> pooled;
    bool rotary = false;  // the stored size.x is then the magnitude of the sideways exit
};

// Reads the marker fields of one block source; a bad value fails naming the field.
BlockMarkers ReadBlockMarkers(SourceFields& f, const BlockShape& shape);

}  // namespace Tolvar::Tools
