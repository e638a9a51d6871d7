/*
 * Decides whether the boost can be offered and pays it out. Take uses the stored free boost if
 * there is one and otherwise waits for the advert's answer; both ways end in the same grant step,
 * which requests the launch and then reports to the caller.
 */
#include "game/managers/crazy_boost_manager.h"

#include <string>

#include "framework/managers/storage_manager.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"
#include "game/managers/ad_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"

namespace Tolvar::Application::Managers {

using ::Tolvar::Managers::StorageManager;
namespace Keys = ::Tolvar::Managers::StorageKeys;

bool CrazyBoostManager::IsCanShowCrazyBoost() {
    const Settings::Application& s = SettingsManager::settings();
    const Entities::Car* car = PlayerManager::GetPlayerCar();
    // With no player car there is nothing boosted, so that test does not block the offer.
    return s.isCrazyBoostEnabled && !(car && car->IsBoosted()) &&
           LevelsManager::currentLevelIndex >= s.minLevelToShowCrazyBoost &&
           !LevelsManager::IsTutorialLevel();
}

bool CrazyBoostManager::IsFreeCrazyBoostAvailable() {
    return StorageManager::GetBool(Keys::freeBoost);
}

void CrazyBoostManager::MakeFreeCrazyBoostUnavailable() {
    StorageManager::SetBool(freeBoostStorageKey, false);
    StorageManager::Save();
}

void CrazyBoostManager::Take(const std::function<void(bool granted)>& done) {
    // Captures done by value, because the advert may answer after Take has returned.
    auto grant = [done] {
        Events::LaunchStartRequest.Call();
        if (done)
            done(true);
    };
    if (IsFreeCrazyBoostAvailable()) {
        // Used up and stored before the grant, so a kill during the launch does not bring the free
        // boost back.
        MakeFreeCrazyBoostUnavailable();
        grant();
        return;
    }
    Incentivized::Show(std::string(AdManager::incentivizeCrazyBoost), [grant, done](bool rewarded) {
        if (rewarded)
            grant();
        else if (done)
            done(false);
    });
}

}  // namespace Tolvar::Application::Managers
