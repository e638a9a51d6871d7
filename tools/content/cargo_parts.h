#pragma once
// The delivery's pieces written into block descriptions, through the game's field tables
// (game/serialization/cargo_records.h):
//
//   bodies: [{..., cargo: Cargo | CargoBlowable, explosion: {target, delayMin, delayMax}}]
//       a loose piece of a load carries the cargo entity and lies on the "Cargo" layer (the layer
//       the game counts the load on); `explosion` only for CargoBlowable (m/s, seconds).
//   factory: {tube: {position, yaw}, board: {position}}     (the finish block)
//       tube: the suction tube with its throat (the funnel mesh), pick-up point above the mouth,
//       the points either side of its glass and three star cells over it;
//       board: the progress bar and its "{0} %" text, laid over the board prop's face.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/block_markers.h"
#include "tools/content/model_source.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

using ComponentValues = std::pair<std::string, nlohmann::json>;

// The cargo entity of one `bodies` entry, or none when the entry names no `cargo`.
std::optional<ComponentValues> ReadCargoPiece(SourceFields& body);

// The factory's tube and board elements, as children of the root from index `firstChild` on.
std::vector<MarkerElement> ReadFactoryParts(SourceFields& block, int firstChild,
                                            const ModelCatalogue& models);

}  // namespace Tolvar::Tools
