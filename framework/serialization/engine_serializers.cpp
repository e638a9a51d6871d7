#include "framework/serialization/serializers_manager.h"

namespace Tolvar {

// Registers the serializers of the engine's own component kinds.
void RegisterEngineSerializers() {}

}  // namespace Tolvar
