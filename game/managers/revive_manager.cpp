#include "game/managers/revive_manager.h"

namespace Tolvar::Application::Managers {

void ReviveManager::Initialize() {
    once.Run([] {});
}

}  // namespace Tolvar::Application::Managers
