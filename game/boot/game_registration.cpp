#include "game/boot/game_registration.h"

#include "game/serialization/block_marker_serializers.h"

namespace Tolvar::Application {

void RegisterGame() {
    Serialization::RegisterBlockMarkers();
}

}  // namespace Tolvar::Application
