// The lucky box: which levels drop it, the reward's growth and rounding, opening it (coins and
// the count stored at once), and the box itself built from its block at the finish's spawn point.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "framework/managers/storage_manager.h"
#include "framework/serialization/poolable_block.h"
#include "game/entities/chests/lucky_box.h"
#include "game/events/events.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/data_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using namespace Tolvar::Application;
using Managers::LuckyBoxManager;
using Managers::StatesManager;

// Pins the lucky box rules to round settings and checks them from the choice of level to the
// stored coins. SetUp boots the game, then replaces the box settings and routes the question of
// accumulated car progress to the flag declared here. The tests either ask LuckyBoxManager for its
// arithmetic directly, or fire CargoUnloadFinished and inspect the state, the spawned box and the
// balance that follow. TearDown takes back the hooks, which would otherwise outlive the test.
bool accumulated = false;
int opened = 0;
void OnOpened() {
    ++opened;
}

class LuckyBox : public GameTest::BootedGame {
protected:
    void SetUp() override {
        // The boot comes first, so the numbers set below hold whatever settings it put in place.
        BootedGame::SetUp();
        accumulated = false;
        opened = 0;
        // The hook reads the flag at each call, so a test can change the answer midway by
        // assigning accumulated.
        Managers::ChestRewardsManager::skins.isProgressAccumulated = [] { return accumulated; };
        Settings::Application& s = Managers::SettingsManager::settings();
        s.isLuckyBoxEnabled = true;
        s.luckyBoxFrequency = 3;
        s.luckyBoxCurrencyStart = 100;
        s.luckyBoxCurrencyProgression = 50;
        s.luckyBoxCurrencyRandomStep = 10;
        Events::LuckyBoxOpened += &OnOpened;
    }
    void TearDown() override {
        // The event outlives the fixture: a handler left on it would be added again by the next
        // SetUp, and one opening would count twice.
        Events::LuckyBoxOpened -= &OnOpened;
        Managers::ChestRewardsManager::skins = {};
        BootedGame::TearDown();
    }
};

TEST_F(LuckyBox, EveryFrequencyThLevelHasOneUnlessTheTutorialACarWaitsOrItIsOff) {
    Settings::Application& s = Managers::SettingsManager::settings();
    // Level 0 divides evenly by 3 and still gets no box, and a frequency of 0 must yield false
    // instead of dividing by zero. The last two rows take level 3, which has a box in the first
    // row, and lose it to one changed flag each.
    const struct {
        int level, frequency;
        bool enabled, carWaiting, box;
    } cases[] = {
        {3, 3, true, false, true},   {6, 3, true, false, true},  {12, 3, true, false, true},
        {4, 3, true, false, false},  {0, 3, true, false, false}, {3, 0, true, false, false},
        {3, 3, false, false, false}, {3, 3, true, true, false},
    };
    // Each row sets all four inputs, so its result does not lean on the row before.
    for (const auto& c : cases) {
        Managers::LevelsManager::currentLevelIndex = c.level;
        s.luckyBoxFrequency = c.frequency;
        s.isLuckyBoxEnabled = c.enabled;
        accumulated = c.carWaiting;
        EXPECT_EQ(LuckyBoxManager::IsCurrentLevelHasLuckyBox(), c.box)
            << "level " << c.level << " frequency " << c.frequency;
    }
}

// With a start of 100 and a progression of 50 the ranges run 100 to 150, 150 to 250, 250 to 400:
// box n is 50 * (n + 1) wide.
TEST_F(LuckyBox, EachBoxRangeStartsWhereThePreviousEndedAndGrowsByTheProgression) {
    int32_t previousMax = 0;
    for (int32_t n = 0; n < 6; ++n) {
        int32_t min = 0, max = 0;
        LuckyBoxManager::CalculateMinMaxCurrency(n, min, max);
        if (n == 0) {
            EXPECT_EQ(min, 100);
            EXPECT_EQ(max, 150);
        } else {
            EXPECT_EQ(min, previousMax) << "box " << n;
            EXPECT_EQ(max, previousMax + 50 * (n + 1)) << "box " << n;
        }
        previousMax = max;
    }
}

TEST_F(LuckyBox, TheAmountIsDrawnInTheRangeAndRoundedDownToTheStep) {
    Tolvar::Managers::StorageManager::SetInt("luckybox.receivedBoxes", 2);  // box 2: 250 .. 400
    for (int i = 0; i < 50; ++i) {
        // Drawing does not advance the received count, so all fifty amounts belong to box 2. Both
        // ends are multiples of 10, so rounding down, say 257 to 250, cannot leave the range.
        const int32_t amount = LuckyBoxManager::GetNextCurrencyAmount();
        EXPECT_GE(amount, 250);
        EXPECT_LE(amount, 400);
        EXPECT_EQ(amount % 10, 0) << amount;
    }
    Managers::SettingsManager::settings().luckyBoxCurrencyRandomStep = 0;  // no rounding, no fault
    const int32_t amount = LuckyBoxManager::GetNextCurrencyAmount();
    EXPECT_GE(amount, 250);
    EXPECT_LE(amount, 400);
}

TEST_F(LuckyBox, TheUnloadedCargoDropsTheBoxWhichOpensCreditsStoresAndIsGoneAtTheReset) {
    // The finish block laid at the origin: its spawn point registers as it is enabled.
    Managers::LevelsManager::currentLevelIndex = 6;
    // The block has to exist before the unload event, since the box takes its place from the spawn
    // point this block registers.
    Tolvar::PoolableBlock* finish =
        Tolvar::PoolableBlock::Create({0, 0, 0}, *Managers::DataManager::GetData("blocks.finish").at(0));
    ASSERT_NE(LuckyBoxManager::luckyBoxSpawnPoint, nullptr);
    const Engine::Vector3 spawn = LuckyBoxManager::GetLuckyBoxSpawnTransfrom()->Position();

    // No frame runs between the event and the checks: the state change and the spawn must both be
    // done when the call returns.
    Events::CargoUnloadFinished.Call();
    EXPECT_EQ(StatesManager::currentState, StatesManager::State::LuckyBox);
    Entities::LuckyBox* box = LuckyBoxManager::luckyBox;
    ASSERT_NE(box, nullptr);
    EXPECT_LT(Engine::Vector3::Distance(LuckyBoxManager::GetLuckyBoxPosition(), spawn), 0.01f);
    ASSERT_EQ(box->luckyBoxWalls.size(), 6u);
    ASSERT_EQ(box->luckyBoxCoins.size(), 5u);
    for (Engine::Rigidbody* wall : box->luckyBoxWalls) {
        ASSERT_NE(wall, nullptr);
        EXPECT_TRUE(wall->IsKinematic()) << "the box waits closed";
    }

    const int32_t before = Managers::CurrencyManager::Get();
    LuckyBoxManager::Open();
    EXPECT_EQ(opened, 1);
    // No box has been received yet, so the reward comes from the first range, 100 to 150.
    EXPECT_GE(LuckyBoxManager::GetCurrentLevelCurrencyReward(), 100);
    EXPECT_LE(LuckyBoxManager::GetCurrentLevelCurrencyReward(), 150);
    EXPECT_EQ(Managers::CurrencyManager::Get(), before + LuckyBoxManager::GetCurrentLevelCurrencyReward());
    // A kinematic body ignores forces, so the walls and coins must be released before the physics
    // can throw them.
    for (Engine::Rigidbody* wall : box->luckyBoxWalls) EXPECT_FALSE(wall->IsKinematic());
    for (Engine::Rigidbody* coin : box->luckyBoxCoins) EXPECT_FALSE(coin->IsKinematic());
    // The walls fly apart: after a second of physics the lid is well away from where it was.
    const Engine::Vector3 lid = box->luckyBoxWalls.back()->GetTransform().Position();
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_GT(Engine::Vector3::Distance(box->luckyBoxWalls.back()->GetTransform().Position(), lid), 1.0f);

    // Coins and count reached the store durably.
    const int32_t balance = Managers::CurrencyManager::Get();
    // Closing and reopening the prefs makes the values come from the file, not from memory. The
    // balance is read beforehand for comparison, and the default of -1 exposes a key that was not
    // written.
    Engine::Prefs::Reset();
    Engine::Prefs::Open(prefs.string());
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("luckybox.receivedBoxes", -1), 1);
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("currency", -1), balance);

    // The reset clears the manager's pointers, so the local box pointer must not be used past this
    // call.
    Tolvar::Events::Reset.Call();
    EXPECT_EQ(LuckyBoxManager::luckyBox, nullptr);
    EXPECT_EQ(LuckyBoxManager::luckyBoxPoolableBlock, nullptr);
    finish->Destroy();
}

TEST_F(LuckyBox, NoBoxOnALevelWithoutOne) {
    Managers::LevelsManager::currentLevelIndex = 4;
    // The state is compared with the one before the event, so the test does not depend on where
    // the boot leaves the game.
    const StatesManager::State before = StatesManager::currentState;
    Events::CargoUnloadFinished.Call();
    EXPECT_EQ(StatesManager::currentState, before);
    EXPECT_EQ(LuckyBoxManager::luckyBox, nullptr);
}

}  // namespace
