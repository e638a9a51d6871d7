#pragma once
// A player car's place in the collection, written through the game's field tables
// (game/settings/car_skin_settings_record.h, game/serialization/skin_records.h):
//
//   skin: {name, startSpeed, startClutch, speedStep, clutchStep, wheels: [piece, ...],
//          tubeBlocks: [path or "", ...]}
//       name: the store's display name (default: the car's); speeds and clutches as the store
//       shows them, at no upgrade and per upgrade step; wheels: one wheel piece of the car's
//       model per wheel level (the first the car's own `wheel`), all of its radius; tubeBlocks:
//       per tube level, the resource path of an add-on block or "" (none).
//
// The body must have been modelled with `upgrades: N` (content/models/car.yaml): its bumpers,
// side glasses and exhausts are the pieces "<body>_bumperFront<level>" ... of that model. The
// car then carries a CarSkinController on its root with five mesh holders under its body, and
// its skin settings go to Prefabs/Entities/Cars.Settings/Skins/<name>. The show car of the store
// also carries a CarSkinParticleController with a burst of particles at each upgraded part.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/vector.h"
#include "tools/content/block_markers.h"
#include "tools/content/model_source.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

struct SkinPlacement {
    std::string name;                           // the car's name (file names)
    std::string model;                          // "Models/car"
    std::string bodyPiece;                      // "Body"
    std::string wheelPiece;                     // "Wheel": level 0 of the wheels
    std::string material;                       // of the holders' renderers
    int layer = 0;                              // of the holders
    std::vector<int> bodyPath;                  // the body element's index path
    std::vector<std::vector<int>> wheelMeshes;  // the four wheel mesh elements' paths
    int firstRootChild = 0;                     // the first free child index of the root (show car effects)
    std::vector<Engine::Vector3> hubs;          // wheel hubs, body space
};

struct SkinParts {
    nlohmann::json controller;                         // CarSkinController values (root)
    std::vector<MarkerElement> holders;                // under the body
    nlohmann::json particleController;                 // CarSkinParticleController values (root, show car)
    std::vector<MarkerElement> showEffects;            // children of the root (show car)
    std::pair<std::string, std::string> settingsFile;  // resource file, text
};

// Reads the car's `skin`; nothing when the car has none.
std::optional<SkinParts> ReadSkinParts(SourceFields& car, const SkinPlacement& at,
                                       const ModelCatalogue& models);

}  // namespace Tolvar::Tools
