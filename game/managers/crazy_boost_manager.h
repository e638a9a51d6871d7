#pragma once
// The crazy boost offered on the start screen: the car launched from the start. Whether it may be
// offered (enabled, the car not boosted already, level >= minLevelToShowCrazyBoost, not the
// tutorial) and whether the next one is free ("freeBoost" in the store, defaulting to the
// setting isShowCrazyBoostFirstTimeForFree). Taking it: a free boost is used up first;
// otherwise the rewarded advert "ad_rewarded_crazy_boost" must pay out, and an advert that is
// unavailable or closed early gives nothing. Granted, LaunchStartRequest is raised and the
// user's player launches its car.
#include <functional>
#include <string_view>

#include "framework/managers/storage_keys.h"

namespace Tolvar::Application::Managers {

class CrazyBoostManager {
public:
    static constexpr std::string_view freeBoostStorageKey = ::Tolvar::Managers::StorageKeys::freeBoost.key;

    static bool IsCanShowCrazyBoost();
    static bool IsFreeCrazyBoostAvailable();
    static void MakeFreeCrazyBoostUnavailable();

    // The start screen's button: the free boost or the advert, then the launch. `done` (if
    // given) learns whether the boost was granted.
    static void Take(const std::function<void(bool granted)>& done = {});
};

}  // namespace Tolvar::Application::Managers
