#include "game/screens/interface_kinds.h"

#include "engine/core/kind.h"
#include "game/entities/ui/button_blink_spine.h"
#include "game/entities/ui/button_toggle.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/progress_bar.h"

namespace Tolvar::Application {

void RegisterInterfaceKinds() {
    using Engine::ComponentKinds;
    ComponentKinds::Register<Entities::ExtendedButton>();
    ComponentKinds::Register<Entities::ButtonToggleMusic>();
    ComponentKinds::Register<Entities::ButtonToggleSound>();
    ComponentKinds::Register<Entities::ButtonToggleVibration>();
    ComponentKinds::Register<Entities::ButtonBlinkSpine>();
    ComponentKinds::Register<Entities::ProgressBar>();
    ComponentKinds::Register<Entities::GameProgressBar>();
    ComponentKinds::Register<Entities::PreloaderProgressBar>();
}

}  // namespace Tolvar::Application
