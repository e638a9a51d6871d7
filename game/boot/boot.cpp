#include "game/boot/boot.h"

#include "framework/director/startup.h"
#include "game/managers/game_managers.h"
#include "game/serialization/game_serializers.h"

namespace Tolvar::Application {

void Boot(Engine::Scene& scene) {
    static const Initializer bindings[] = {&RegisterGameSerializers};
    BootConfig config;
    config.bindings = bindings;
    config.gameManagers = Managers::GameManagers();
    ::Tolvar::Boot(scene, config);
}

}  // namespace Tolvar::Application
