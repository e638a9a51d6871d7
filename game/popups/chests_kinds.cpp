/*
 * Hands four component classes to the engine's kind registry in a single call; a further component
 * of the popup or the screen belongs in this list too.
 */
#include "game/popups/chests_kinds.h"

#include "engine/core/kind.h"
#include "game/entities/chests/chest_renderer.h"
#include "game/popups/chest_button.h"
#include "game/popups/chests.h"
#include "game/screens/lucky_box_screen.h"

namespace Tolvar::Application {

void RegisterChestsKinds() {
    Engine::ComponentKinds::Register<Entities::ChestButton>();
    Engine::ComponentKinds::Register<Entities::ChestRenderer>();
    Engine::ComponentKinds::Register<Popups::Chests>();
    Engine::ComponentKinds::Register<Screens::LuckyBox>();
}

}  // namespace Tolvar::Application
