// A game serializer joins by one line here, in name order:
//   SerializersManager::Register<WheelSerializer>("WheelSerializer");
// (docs/modules/serialization.md, "Adding a serializer", gives the record, the serializer and the
// content tool's side.)
#include "game/serialization/game_serializers.h"

#include "framework/serialization/serializers_manager.h"

namespace Tolvar::Application {

void RegisterGameSerializers() {
    SerializersManager::Initialize();  // the engine kinds' first, so a clash of keys fails here
}

}  // namespace Tolvar::Application
