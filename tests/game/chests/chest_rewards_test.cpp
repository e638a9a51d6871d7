// The chest room's rewards: which levels end in it, which range each popup draws from, when the
// best reward is a car, the three rewards of a popup, and what reaches the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "framework/managers/storage_manager.h"
#include "game/events/events.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/settings_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using namespace Tolvar::Application;
using Managers::ChestRewardsManager;
using Reward = ChestRewardsManager::Reward;
using Settings::RewardSettings;

// Globals, so that the captureless lambdas given to the manager can reach them.
bool accumulated = false, allUnlocked = false;
int unlocked = 0;

class ChestRewards : public GameTest::BootedGame {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        accumulated = allUnlocked = false;
        unlocked = 0;
        ChestRewardsManager::skins = {[] { return accumulated; }, [] { return allUnlocked; },
                                      [] { ++unlocked; }};
        Settings::ChestRoom& room = Managers::SettingsManager::chestRoom();
        // Each range is minimum, maximum, step. They are set after the base SetUp, so they replace
        // what the start-up left there.
        room.orderedRewardSettings = {{50, 150, 25}, {100, 250, 50}};
        room.extraRewardSettings = {200, 400, 100};
        room.extraRewardIncreasingStep = 30;
        room.carFrequency = 3;
        // Both are static and would otherwise keep the values of the previous test.
        ChestRewardsManager::openedChestsCount = 0;
        ChestRewardsManager::currentScenario.clear();
    }
    void TearDown() override {
        ChestRewardsManager::skins = {};
        BootedGame::TearDown();
    }
};

// Levels 4, 8 and 12 qualify as multiples of four. Level 0 divides evenly too but is the tutorial,
// and level 8 loses its room once a car is waiting.
TEST_F(ChestRewards, EveryFourthLevelButTheTutorialEndsInTheChestRoomUnlessACarWaits) {
    const struct {
        int level;
        bool carWaiting;
        bool room;
    } cases[] = {{0, false, false}, {1, false, false}, {3, false, false},  {4, false, true},
                 {8, false, true},  {12, false, true}, {13, false, false}, {8, true, false}};
    for (const auto& c : cases) {
        Managers::LevelsManager::currentLevelIndex = c.level;
        accumulated = c.carWaiting;
        EXPECT_EQ(ChestRewardsManager::IsChestRoomAvaliable(), c.room) << "level " << c.level;
    }
}

// Popups count from 1. With two ordered ranges, popup 3 gets the extra range as it stands, and
// each later one adds 30 to both ends: popup 6 is three further on, so 200 + 90 = 290 and 400 + 90
// = 490. The step stays 100.
TEST_F(ChestRewards, EachPopupDrawsFromItsRangeAndPastTheOrderedOnesTheExtraRangeRises) {
    const struct {
        int count;
        RewardSettings expected;
    } cases[] = {
        {0, {50, 150, 25}},  // before any popup: the first range, not one before it
        {1, {50, 150, 25}},   {2, {100, 250, 50}},  {3, {200, 400, 100}},
        {4, {230, 430, 100}}, {6, {290, 490, 100}},
    };
    for (const auto& c : cases) {
        ChestRewardsManager::openedChestsCount = c.count;
        const RewardSettings r = ChestRewardsManager::GetCurrentRewardSettings();
        EXPECT_EQ(r.minReward, c.expected.minReward) << "popup " << c.count;
        EXPECT_EQ(r.maxReward, c.expected.maxReward) << "popup " << c.count;
        EXPECT_EQ(r.step, c.expected.step) << "popup " << c.count;
    }
}

// With a frequency of 3, popups 3 and 6 offer a car. Otherwise the best reward is the maximum of
// the popup's range: 150 for popup 1, 430 for popup 4, and 400 for popup 3 when no car is left.
TEST_F(ChestRewards, EveryCarFrequencyThPopupOffersTheNextCarWhileCarsRemainLocked) {
    const struct {
        int count;
        bool allCarsOwned;
        Reward expected;
    } cases[] = {
        {1, false, {Reward::Type::Coins, 150, true}}, {3, false, {Reward::Type::Skin, 0, true}},
        {6, false, {Reward::Type::Skin, 0, true}},    {4, false, {Reward::Type::Coins, 430, true}},
        {3, true, {Reward::Type::Coins, 400, true}},
    };
    for (const auto& c : cases) {
        ChestRewardsManager::openedChestsCount = c.count;
        allUnlocked = c.allCarsOwned;
        EXPECT_EQ(ChestRewardsManager::GetBestReward(), c.expected) << "popup " << c.count;
    }
    Managers::SettingsManager::chestRoom().carFrequency = 0;  // only the popup before the first
    allUnlocked = false;
    ChestRewardsManager::openedChestsCount = 0;
    EXPECT_EQ(ChestRewardsManager::GetBestReward().type, Reward::Type::Skin);
    // A frequency of 0 must give coins here, not a division by zero.
    ChestRewardsManager::openedChestsCount = 5;
    EXPECT_EQ(ChestRewardsManager::GetBestReward().type, Reward::Type::Coins);
}

TEST_F(ChestRewards, APopupHandsOutTwoOrdinaryRewardsAndTheBestOneThenDrawsAFreshThree) {
    // The event first raises the count to 1 and then draws the three rewards, so they come from
    // the first range, 50 to 150 in steps of 25.
    Events::ChestsPopupShown.Call();
    EXPECT_EQ(ChestRewardsManager::openedChestsCount, 1);
    ASSERT_EQ(ChestRewardsManager::currentScenario.size(), 3u);
    std::vector<Reward> handed;
    // Each call takes one reward off the list, which is why it is empty after three.
    for (int i = 0; i < 3; ++i) handed.push_back(ChestRewardsManager::GetNextScenarioReward());
    EXPECT_EQ(std::count_if(handed.begin(), handed.end(), [](const Reward& r) { return r.isBest; }), 1);
    for (const Reward& r : handed) {
        EXPECT_EQ(r.type, Reward::Type::Coins);
        // The maximum, 150, is kept for the best reward; ordinary ones stop a step below it, at
        // 125.
        if (r.isBest)
            EXPECT_EQ(r.amount, 150);
        else
            EXPECT_TRUE(r.amount == 50 || r.amount == 75 || r.amount == 100 || r.amount == 125) << r.amount;
    }
    EXPECT_TRUE(ChestRewardsManager::currentScenario.empty());
    ChestRewardsManager::GetNextScenarioReward();  // an empty list is drawn afresh
    // Three new rewards less the one just handed out.
    EXPECT_EQ(ChestRewardsManager::currentScenario.size(), 2u);
}

TEST_F(ChestRewards, TheBestPositionIsShuffled) {
    std::set<int> positions;
    // Stops as soon as all three positions have been seen. With an even shuffle, the chance of
    // missing one in 60 draws is about 3 × (2/3)^60, below one in a billion.
    for (int i = 0; i < 60 && positions.size() < 3; ++i) {
        ChestRewardsManager::RefreshRewardsScenario();
        for (int k = 0; k < 3; ++k)
            if (ChestRewardsManager::currentScenario[k].isBest)
                positions.insert(k);
    }
    EXPECT_EQ(positions.size(), 3u);
}

TEST_F(ChestRewards, ReceivingCreditsCoinsOnlyWhenAskedUnlocksACarAndStoresTheCountOnTheBest) {
    using Tolvar::Managers::StorageManager;
    // The checks compare with this balance, so they hold whatever amount the store starts with.
    const int32_t before = Managers::CurrencyManager::Get();
    Events::ChestsPopupShown.Call();
    Events::ChestsPopupShown.Call();
    Reward{Reward::Type::Coins, 75, false}.Receive(false);
    EXPECT_EQ(Managers::CurrencyManager::Get(), before);
    Reward{Reward::Type::Coins, 75, false}.Receive(true);
    EXPECT_EQ(Managers::CurrencyManager::Get(), before + 75);
    // The default of -1 tells a count that was never stored from a stored 0.
    EXPECT_EQ(StorageManager::GetInt("openedChestsCount", -1), -1) << "popups alone are not stored";

    // The flag holds back coins only: the car is unlocked even with false.
    Reward{Reward::Type::Skin, 0, true}.Receive(false);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(StorageManager::GetInt("openedChestsCount", -1), 2) << "the best reward stores the count";

    // Stored durably: the count survives the store being closed and opened again.
    Engine::Prefs::Reset();
    Engine::Prefs::Open(prefs.string());
    // Wiped in memory, so the 2 below can only come from Load.
    ChestRewardsManager::openedChestsCount = 0;
    ChestRewardsManager::Load();
    EXPECT_EQ(ChestRewardsManager::openedChestsCount, 2);
}

// With a step of 0 there are no amounts to choose between, so both ordinary rewards fall back to
// the minimum, 60, and the log names the settings section and the field.
TEST_F(ChestRewards, ARangeWithoutStepsGivesItsMinimumAndNamesTheSettingsField) {
    Managers::SettingsManager::chestRoom().orderedRewardSettings = {{60, 90, 0}};
    Engine::Log::ClearCaptured();
    Events::ChestsPopupShown.Call();
    // Counted so that the loop cannot pass by finding no ordinary reward at all.
    int ordinary = 0;
    for (const Reward& r : ChestRewardsManager::currentScenario)
        if (!r.isBest) {
            EXPECT_EQ(r.amount, 60);
            ++ordinary;
        }
    EXPECT_EQ(ordinary, 2);
    EXPECT_NE(Engine::Log::Captured().find("settings.chestRoom"), std::string::npos);
    EXPECT_NE(Engine::Log::Captured().find("'step'"), std::string::npos);
}

}  // namespace
