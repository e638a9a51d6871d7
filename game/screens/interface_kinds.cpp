/*
 * Registers the interface's component types with the engine's ComponentKinds in one function,
 * RegisterInterfaceKinds. The types go in as template arguments, one call each, so the includes
 * have to bring in their headers. The calls run straight down: shared widgets first, then the
 * screens, the popups and last the two rate buttons. Nothing is kept here between calls and no
 * result is looked at.
 */
#include "game/screens/interface_kinds.h"

#include "engine/core/kind.h"
#include "game/entities/ui/button_blink_spine.h"
#include "game/entities/ui/button_toggle.h"
#include "game/entities/ui/canvas_fit.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/progress_bar.h"
#include "game/entities/ui/rate_buttons.h"
#include "game/popups/rate.h"
#include "game/popups/settings_popup.h"
#include "game/screens/crazzy_boost.h"
#include "game/screens/currency.h"
#include "game/screens/finish.h"
#include "game/screens/game_screen.h"
#include "game/screens/hold_boost.h"
#include "game/screens/instructions.h"
#include "game/screens/menu.h"
#include "game/screens/preloader.h"
#include "game/screens/progress.h"
#include "game/screens/quit.h"
#include "game/screens/race.h"
#include "game/screens/restart.h"
#include "game/screens/restart_button.h"
#include "game/screens/revive.h"
#include "game/screens/settings.h"
#include "game/screens/settings_button.h"
#include "game/screens/splash.h"

namespace Tolvar::Application {

// A new widget, screen or popup of this interface gets its include above and its own line here.
// Inside this namespace Entities means Tolvar::Application::Entities, not the framework's
// Tolvar::Entities.
void RegisterInterfaceKinds() {
    using Engine::ComponentKinds;
    ComponentKinds::Register<Entities::ExtendedButton>();
    ComponentKinds::Register<Entities::ButtonToggleMusic>();
    ComponentKinds::Register<Entities::ButtonToggleSound>();
    ComponentKinds::Register<Entities::ButtonToggleVibration>();
    ComponentKinds::Register<Entities::ButtonBlinkSpine>();
    ComponentKinds::Register<Entities::CanvasFit>();
    ComponentKinds::Register<Entities::SafeArea>();
    // The bar types are listed one by one: Progress attaches GameProgressBar and Preloader
    // attaches PreloaderProgressBar.
    ComponentKinds::Register<Entities::ProgressBar>();
    ComponentKinds::Register<Entities::GameProgressBar>();
    ComponentKinds::Register<Entities::PreloaderProgressBar>();
    ComponentKinds::Register<Screens::Preloader>();
    ComponentKinds::Register<Screens::Splash>();
    ComponentKinds::Register<Screens::Menu>();
    ComponentKinds::Register<Screens::Game>();
    ComponentKinds::Register<Screens::Race>();
    ComponentKinds::Register<Screens::Instructions>();
    ComponentKinds::Register<Screens::SettingsButton>();
    ComponentKinds::Register<Screens::CrazzyBoost>();
    ComponentKinds::Register<Screens::Progress>();
    ComponentKinds::Register<Screens::Currency>();
    ComponentKinds::Register<Screens::RestartButton>();
    ComponentKinds::Register<Screens::HoldBoost>();
    ComponentKinds::Register<Screens::Finish>();
    ComponentKinds::Register<Screens::Restart>();
    ComponentKinds::Register<Screens::Quit>();
    ComponentKinds::Register<Screens::Settings>();
    ComponentKinds::Register<Screens::Revive>();
    // Another type than Screens::Settings above, in spite of the shared last name; the qualifier
    // keeps the two apart.
    ComponentKinds::Register<Popups::Settings>();
    ComponentKinds::Register<Popups::Rate>();
    ComponentKinds::Register<Entities::RateStarButton>();
    ComponentKinds::Register<Entities::RateCloseButton>();
}

}  // namespace Tolvar::Application
