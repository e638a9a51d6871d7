// A game manager joins the start-up sequence by one line here: {"ClassName", &Class::Initialize}
// (a nested class as "Outer.Inner"). Order here does not matter; the boot sorts by name.
#include "game/managers/game_managers.h"

#include "game/managers/ad_manager.h"
#include "game/managers/audio_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

std::span<const ManagerEntry> GameManagers() {
    static const ManagerEntry managers[] = {
        {"AdManager", &AdManager::Initialize},
        {"AudioManager", &AudioManager::Initialize},
        {"ReviveManager", &ReviveManager::Initialize},
        {"StatesManager", &StatesManager::Initialize},
    };
    return managers;
}

}  // namespace Tolvar::Application::Managers
