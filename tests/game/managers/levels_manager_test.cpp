// The level number: stored under "values.level", copied at every pre-reset, advanced by one on a
// win (and stored at once); a loss keeps it.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"
#include "game/managers/levels_manager.h"

using Tolvar::Application::Managers::LevelsManager;
using Tolvar::Managers::StorageManager;

namespace {

// Seeds level 4 before the boot, so that the start-up load has a stored number to find. The test
// then keeps three values apart: the number in the store, the saved index in memory, and the
// current index, which changes only when a reset copies the saved one.
class LevelNumber : public GameTest::BootedGame {
protected:
    void BeforeBoot() override { StorageManager::SetInt("values.level", 4); }
};

}  // namespace

TEST_F(LevelNumber, AWinAdvancesTheStoredNumberForTheNextReset) {
    EXPECT_EQ(LevelsManager::currentSavedLevelIndex, 4) << "loaded at start";
    Tolvar::Events::RequestReset();
    EXPECT_EQ(LevelsManager::currentLevelIndex, 4);

    LevelsManager::PerformLevelFailed();
    EXPECT_EQ(StorageManager::GetInt("values.level", -1), 4) << "a loss keeps the number";
    Tolvar::Events::RequestReset();
    EXPECT_EQ(LevelsManager::currentLevelIndex, 4);

    LevelsManager::PerformLevelSucceed();
    EXPECT_EQ(StorageManager::GetInt("values.level", -1), 5);
    EXPECT_EQ(LevelsManager::currentLevelIndex, 4) << "the level in play stays until the next reset";
    Tolvar::Events::RequestReset();
    EXPECT_EQ(LevelsManager::currentLevelIndex, 5);

    // Only the index in memory changes here: the store still holds the 5 written by the win, while
    // the next reset already plays level 9.
    LevelsManager::SetCurrentLevel(9);
    EXPECT_EQ(StorageManager::GetInt("values.level", -1), 5) << "stored at the next save";
    Tolvar::Events::RequestReset();
    EXPECT_EQ(LevelsManager::currentLevelIndex, 9);
}

using FreshInstallation = GameTest::BootedGame;

// This fixture seeds nothing, so the first reset finds no stored number and plays level 0.
TEST_F(FreshInstallation, PlaysTheTutorialFirst) {
    Tolvar::Events::RequestReset();
    EXPECT_EQ(LevelsManager::currentLevelIndex, 0);
    EXPECT_TRUE(LevelsManager::IsTutorialLevel());
}
