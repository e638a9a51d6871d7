#include "game/boot/boot.h"

#include "framework/director/startup.h"
#include "framework/framework_registration.h"
#include "game/managers/game_managers.h"

namespace Tolvar::Application {

void Boot(Engine::Scene& scene) {
    RegisterFramework();
    BootConfig config;
    config.gameManagers = Managers::GameManagers();
    ::Tolvar::Boot(scene, config);
}

}  // namespace Tolvar::Application
