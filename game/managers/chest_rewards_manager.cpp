/*
 * Hands out the chest room's rewards and tracks how far the player has come through them. A shown
 * popup raises openedChestsCount and builds a shuffled list of three rewards;
 * GetNextScenarioReward takes them off the front and Receive applies one. Opening the best reward
 * raises ChestBestRewardOpened, whose handler here writes the count to the store. The count picks
 * both the coin range and the turns on which a car replaces the coins, so it must be raised before
 * the list is built.
 */
#include "game/managers/chest_rewards_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/managers/storage_manager.h"
#include "game/events/events.h"
#include "game/managers/currency_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/skin_manager.h"

namespace Tolvar::Application {

// The content is applied before the event goes out, so a listener sees its effect. With
// addMoneyInstantly false no balance changes here, yet a best chest still raises the event.
void ChestReward::Receive(bool addMoneyInstantly) const {
    using Managers::ChestRewardsManager;
    if (type == Type::Skin) {
        if (ChestRewardsManager::skins.unlockNextSkin)
            ChestRewardsManager::skins.unlockNextSkin();
    } else if (addMoneyInstantly) {
        Managers::CurrencyManager::Add(amount);
    }
    if (isBest)
        Events::ChestBestRewardOpened.Call();
}

namespace Managers {

using Settings::RewardSettings;
using ::Tolvar::Managers::StorageManager;

void ChestRewardsManager::Initialize() {
    once.Run([] {
        // Answers put in before start-up are kept. The test looks at isProgressAccumulated alone,
        // so a set without that pointer is replaced as a whole.
        if (!skins.isProgressAccumulated)
            skins = {&SkinManager::IsProgressAccumulated, &SkinManager::IsAllSkinsUnlocked,
                     &SkinManager::UnlockNextSkin};
        Subscribe();
        Load();
    });
}

void ChestRewardsManager::Subscribe() {
    Events::ApplicationLoaded += &OnApplicationLoaded;
    Events::ChestsPopupShown += &OnChestsPopupShown;
    Events::ChestBestRewardOpened += &OnChestBestRewardOpened;
}

bool ChestRewardsManager::IsChestRoomAvaliable() {
    const int32_t level = LevelsManager::currentLevelIndex;
    return level % chestRoomLevelFrequency == 0 && !LevelsManager::IsTutorialLevel() &&
           !IsProgressAccumulated();
}

RewardSettings ChestRewardsManager::GetCurrentRewardSettings() {
    const Settings::ChestRoom& room = SettingsManager::chestRoom();
    // Before the first popup (count 0) the first range applies, as it does to the first popup.
    const int32_t index = std::max(openedChestsCount - 1, 0);
    const int32_t ordered = static_cast<int32_t>(room.orderedRewardSettings.size());
    if (index < ordered)
        return room.orderedRewardSettings[static_cast<size_t>(index)];
    // With 3 ordered ranges and a step of 10, the fourth popup has index 3 and shift 0, the fifth
    // index 4 and shift 10.
    const int32_t shift = room.extraRewardIncreasingStep * (index - ordered);
    // Raised on a copy: shifting the settings' own range would add up from call to call.
    RewardSettings extra = room.extraRewardSettings;
    extra.minReward += shift;
    extra.maxReward += shift;
    return extra;
}

ChestRewardsManager::Reward ChestRewardsManager::GetBestReward() {
    const int32_t frequency = SettingsManager::chestRoom().carFrequency;
    // Frequency 0 is tested apart to avoid a modulo by zero. With 3, the counts 3, 6 and 9 are car
    // turns.
    const bool carTurn = frequency == 0 ? openedChestsCount == 0 : openedChestsCount % frequency == 0;
    if (carTurn && !IsAllSkinsUnlocked())
        return {Reward::Type::Skin, 0, true};
    return {Reward::Type::Coins, GetCurrentRewardSettings().GetBestReward(), true};
}

int32_t ChestRewardsManager::PickOrdinary(const RewardSettings& range) {
    const std::vector<int32_t> candidates = range.GetNotBestRewards();
    if (candidates.empty()) {
        // A range without steps offers nothing below its maximum: its minimum stands in.
        Engine::Log::Error("Settings/settings.chestRoom: the reward range ", range.minReward, "..",
                           range.maxReward, " (field 'step' ", range.step,
                           ") offers no ordinary reward; its minReward is given instead");
        return range.minReward;
    }
    return candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void ChestRewardsManager::RefreshRewardsScenario() {
    currentScenario.clear();
    const RewardSettings range = GetCurrentRewardSettings();
    // The draws are independent, so both ordinary chests can hold the same amount.
    for (int i = 0; i < 2; ++i) currentScenario.push_back({Reward::Type::Coins, PickOrdinary(range), false});
    currentScenario.push_back(GetBestReward());
    // Fisher–Yates on the game's one random source.
    for (size_t i = currentScenario.size() - 1; i > 0; --i)
        std::swap(currentScenario[i],
                  currentScenario[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(i) + 1))]);
}

// Refilling leaves openedChestsCount alone, so a fourth draw in one popup uses the same range as
// the first three.
ChestRewardsManager::Reward ChestRewardsManager::GetNextScenarioReward() {
    if (currentScenario.empty())
        RefreshRewardsScenario();
    const Reward front = currentScenario.front();
    currentScenario.erase(currentScenario.begin());
    return front;
}

void ChestRewardsManager::OnChestsPopupShown() {
    openedChestsCount += 1;
    RefreshRewardsScenario();
}

void ChestRewardsManager::Save() {
    StorageManager::SetInt(openedChestsCountStorageKey, openedChestsCount);
    StorageManager::Save();
}

// Overwrites the count in memory, so popups shown but not yet saved are forgotten.
void ChestRewardsManager::Load() {
    openedChestsCount = StorageManager::GetInt(::Tolvar::Managers::StorageKeys::openedChestsCount);
}

}  // namespace Managers
}  // namespace Tolvar::Application
