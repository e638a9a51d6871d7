#include "game/managers/player_manager.h"

#include "game/events/events.h"

namespace Tolvar::Application::Managers {

void PlayerManager::Initialize() {
    once.Run([] { Events::PreReset += &OnPreReset; });
}

void PlayerManager::OnPreReset() {
    if (!createPlayer)
        return;
    player = createPlayer();
    Events::PlayerCreated.Call();
}

}  // namespace Tolvar::Application::Managers
