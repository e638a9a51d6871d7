#pragma once
// The finish factory's doors and signs written into a block description, through the game's
// field tables (game/serialization/factory_records.h):
//
//   garage: {newCarDoor: {position, offsetY, mesh}, chestRoomDoor: {position, offsetY, mesh},
//            comingSoon: {position}, race: {position}}
//       a door's position is its origin: the car it presents waits 3.5 m behind it and 2 m
//       below (Models/factory%RollerDoor hangs from the doorway's top edge, 0.5 m above the
//       origin, inside the wall), facing the road; offsetY: how far the panel rises; mesh: the
//       panel (default Models/factory%RollerDoor);
//       comingSoon: the plate shown once every car is owned; race: the "RACE <level>" plate.
// All face -z (the arriving car).
#include <vector>

#include "tools/content/block_markers.h"
#include "tools/content/model_source.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

// The elements of `garage`, as children of the root from index `firstChild` on.
std::vector<MarkerElement> ReadGarageParts(SourceFields& block, int firstChild, const ModelCatalogue& models);

}  // namespace Tolvar::Tools
