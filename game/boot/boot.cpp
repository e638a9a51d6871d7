#include "game/boot/boot.h"

#include "framework/director/startup.h"
#include "game/managers/game_managers.h"

namespace Tolvar::Application {

void Boot(Engine::Scene& scene) {
    BootConfig config;
    config.gameManagers = Managers::GameManagers();
    ::Tolvar::Boot(scene, config);
}

}  // namespace Tolvar::Application
