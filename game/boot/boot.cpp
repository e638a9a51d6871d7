/*
 * Hands the framework's start-up the game's registration function and manager list, so game kinds
 * are registered through the config rather than called here.
 */
#include "game/boot/boot.h"

#include "framework/director/startup.h"
#include "game/boot/game_registration.h"
#include "game/managers/game_managers.h"

namespace Tolvar::Application {

void Boot(Engine::Scene& scene) {
    static const Initializer registration[] = {&RegisterGame};
    BootConfig config;
    config.bindings = registration;
    config.gameManagers = Managers::GameManagers();
    ::Tolvar::Boot(scene, config);
}

}  // namespace Tolvar::Application
