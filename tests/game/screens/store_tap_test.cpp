// The store's upgrade button takes a finger's tap through the interface's events (nothing of
// the showroom or the hand over it catches the tap first).
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "game/managers/currency_manager.h"
#include "game/managers/skin_manager.h"
#include "game/screens/store/store.h"
#include "game/screens/store/store_widgets.h"
#include "tests/game/screens/booted_screens.h"

namespace {

using namespace ScreensTest;
using namespace Tolvar::Application;

class StoreTap : public BootedScreens {
    void BeforeBoot() override { Tolvar::Managers::StorageManager::SetInt("currency", 5000); }
};

}  // namespace

TEST_F(StoreTap, TheUpgradeButtonTakesAFingersTap) {
    ToMenu();
    Managers::StatesManager::ChangeState(State::Store);
    Seconds(1.5f);
    std::vector<Entities::StoreUpgradeButton*> buttons;
    scene.FindComponents(buttons, false);
    ASSERT_EQ(buttons.size(), 1u);
    Entities::StoreUpgradeButton& button = *buttons.front();
    const Engine::Vector2 at = Screens::ScreenCentre(button);
    const Engine::UiRaycastHit hit = Engine::EventSystem::Current()->Raycast(at);
    ASSERT_NE(hit.graphic, nullptr);
    EXPECT_EQ(&hit.graphic->Object(), &button.Object()) << "caught by " << hit.graphic->Object().Name();
    const int before = Managers::CurrencyManager::currency;
    Tap(button);
    EXPECT_LT(Managers::CurrencyManager::currency, before);
}
