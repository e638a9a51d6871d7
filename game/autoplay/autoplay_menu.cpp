// What the simulated player does in the menu before it starts a level, as a person would: every
// few levels it opens the store and, when it can pay for one, buys the upgrade the button offers,
// then goes back; now and then it launches with the crazy boost (free the first time, then for an
// advert). Only buttons that have fully appeared are tapped.
#include "framework/entities/button.h"
#include "game/autoplay/autoplay.h"
#include "game/entities/ui/extended_button.h"
#include "game/managers/currency_manager.h"
#include "game/managers/states_manager.h"
#include "game/screens/crazzy_boost.h"
#include "game/screens/menu.h"
#include "game/screens/screen_finder.h"
#include "game/screens/store/store.h"
#include "game/screens/store/store_widgets.h"

namespace Tolvar::Application::Autoplay {

using Managers::StatesManager;
using State = StatesManager::State;

namespace {

bool Every(int interval, size_t played) {
    return interval > 0 && played > 0 && played % static_cast<size_t>(interval) == 0;
}

}  // namespace

bool Player::ShopInMenu() {
    const size_t played = attempts.size();
    if (StatesManager::currentState == State::Store) {
        Screens::Store* store = Screens::FindScreen<Screens::Store>(scene);
        if (!store)
            return false;
        // The panels slide in: a person waits for the screen to settle before tapping on it.
        if (++storeFrames < storeSettleFrames)
            return true;
        Entities::StoreUpgradeButton* upgrade = store->upgradeButton;
        if (!upgradeTried && upgrade && upgrade->state == Entities::StoreUpgradeButton::State::ForMoneyEnabled &&
            Screens::IsReadyToTap(upgrade)) {
            upgradeTried = true;
            balanceBeforeUpgrade = Managers::CurrencyManager::Get();
            Tap(*upgrade);
            return true;
        }
        if (upgradeTried && balanceBeforeUpgrade > Managers::CurrencyManager::Get()) {
            ++pendingUpgrades;
            pendingSpent += balanceBeforeUpgrade - Managers::CurrencyManager::Get();
            balanceBeforeUpgrade = 0;
        }
        ::Tolvar::Entities::Button* back = store->backButton;
        if (back && Screens::IsReadyToTap(back)) {
            Tap(*back);
            return true;
        }
        return true;  // the store is still coming in or going out
    }
    if (StatesManager::currentState != State::Menu || holding) {
        menuWaitFrames = 0;
        return false;
    }
    // The menu's buttons grow in: it looks a moment before it taps the road.
    const bool looking = ++menuWaitFrames < menuLookFrames;
    if (Every(tuning.storeEvery, played) && storeVisitedAt != played) {
        Screens::Menu* menu = Screens::FindScreen<Screens::Menu>(scene);
        if (menu && Screens::IsReadyToTap(menu->buttonStore)) {
            storeVisitedAt = played;
            upgradeTried = false;
            storeFrames = 0;
            Tap(*menu->buttonStore);
            return true;
        }
        if (looking)
            return true;
    }
    if (Every(tuning.crazyBoostEvery, played) && crazyBoostTriedAt != played) {
        Screens::CrazzyBoost* offer = Screens::FindScreen<Screens::CrazzyBoost>(scene);
        if (offer && Screens::IsReadyToTap(offer->buttonLaunch)) {
            crazyBoostTriedAt = played;
            pendingCrazyBoost = true;
            Tap(*offer->buttonLaunch);
            return true;
        }
        if (looking && offer && offer->Object().ActiveInHierarchy())
            return true;
    }
    return false;
}

}  // namespace Tolvar::Application::Autoplay
