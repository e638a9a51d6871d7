#pragma once
// The chest room's rewards. Every fourth level (not the tutorial, not while a won car waits to be
// claimed) ends in the chest room, whose popup offers three chests: two ordinary coin rewards and
// the best one (the coin maximum of the current range, or the next car every `carFrequency`-th
// popup while cars remain locked), shuffled.
//
// `openedChestsCount` counts the popups shown; the n-th popup draws from ordered range n − 1, and
// past the ordered ranges from the extra range raised by `extraRewardIncreasingStep` per popup.
// The count is written only when a best reward is opened, so popups left without it count again
// after a restart.
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/director/init_once.h"
#include "game/settings/chest_room.h"

namespace Tolvar::Application {

// A chest's content (the manager names it Reward).
struct ChestReward {
    enum class Type : int32_t { Coins = 0, Skin = 1 };
    Type type = Type::Coins;
    int32_t amount = 0;  // coins; 0 for a car
    bool isBest = false;

    // A car is unlocked at once; coins are credited here only when `addMoneyInstantly` (the
    // chests popup credits a chest's coins itself). The best reward then raises
    // ChestBestRewardOpened.
    void Receive(bool addMoneyInstantly) const;

    bool operator==(const ChestReward&) const = default;
};

namespace Managers {

class ChestRewardsManager {
public:
    using Reward = ChestReward;
    static constexpr std::string_view openedChestsCountStorageKey = "openedChestsCount";
    static constexpr int32_t chestRoomLevelFrequency = 4;

    static inline int32_t openedChestsCount = 0;
    // The rewards left to hand out in the current popup, front first.
    static inline std::vector<Reward> currentScenario;

    static void Initialize();
    static void Subscribe();

    static bool IsChestRoomAvaliable();
    static Settings::RewardSettings GetCurrentRewardSettings();
    static Reward GetBestReward();
    // Removes and returns the front reward (a fresh list of three when none is left).
    static Reward GetNextScenarioReward();
    static void RefreshRewardsScenario();

    static void Save();
    static void Load();

    static void OnChestsPopupShown();
    static void OnChestBestRewardOpened() { Save(); }
    static void OnApplicationLoaded() { Load(); }

    // The car collection as the rewards need it: the skin manager's answers, set at start-up (a
    // test may put its own). Unset, no car is waiting and every car counts as owned, so the best
    // reward is always coins.
    struct Skins {
        bool (*isProgressAccumulated)();
        bool (*isAllSkinsUnlocked)();
        void (*unlockNextSkin)();
    };
    static inline Skins skins{};
    static bool IsProgressAccumulated() {
        return skins.isProgressAccumulated && skins.isProgressAccumulated();
    }
    static bool IsAllSkinsUnlocked() { return !skins.isAllSkinsUnlocked || skins.isAllSkinsUnlocked(); }

private:
    static int32_t PickOrdinary(const Settings::RewardSettings& range);
    static inline InitOnce once;
};

}  // namespace Managers
}  // namespace Tolvar::Application
