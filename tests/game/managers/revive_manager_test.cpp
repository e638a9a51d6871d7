// Revive: when it is offered, what accepting it does through the reset, the free first revive
// kept in the store, and the attempt's per-frame end choosing Revive, Finish or the rate prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"

using Tolvar::Application::Managers::LevelsManager;
using Tolvar::Application::Managers::ReviveManager;
using Tolvar::Application::Managers::SettingsManager;
using Tolvar::Application::Managers::StatesManager;
using Tolvar::Managers::StorageManager;
using State = StatesManager::State;

namespace {

// Lives at file scope because CountReset is a plain function without captures, which lets the test
// unsubscribe it again by the same address.
int resets = 0;
void CountReset() {
    ++resets;
}

// Boots at level 3, which is not the tutorial, and fixes the revive settings so that the expected
// results do not hang on the shipped tuning. The rate level is 4 because a win on level 3 advances
// the number to exactly that.
class Revive : public GameTest::BootedGame {
protected:
    void BeforeBoot() override { StorageManager::SetInt("values.level", 3); }
    // The base class boots the game first, since the settings changed here exist only after that.
    // The closing reset then starts each test from a fresh attempt on the stored level.
    void SetUp() override {
        GameTest::BootedGame::SetUp();
        auto& s = SettingsManager::settings();
        s.isReviveEnabled = true;
        s.revivesCount = 1;
        s.reviveMinLevelProgress = 0.15f;
        s.reviveMaxLevelProgress = 0.95f;
        s.showRatePopupLevel = 4;
        Tolvar::Events::RequestReset();
    }
    // Puts the car `share` of the way along the level.
    static void At(float share) {
        // With the current block's share set to zero, the passed progress alone gives the
        // position. On a level 200 long, a share of 0.5 puts the car at exactly 100.
        LevelsManager::currentBlockLength = 0;
        LevelsManager::progressOnCurrentBlock = 0;
        LevelsManager::passedProgress = share * LevelsManager::GetLevelLength();
    }
};

}  // namespace

TEST_F(Revive, IsOfferedWithinTheProgressWindowOncePerLevelOffTheTutorial) {
    // On a level of no length every share would be the same position, and the window could not be
    // tested.
    ASSERT_GT(LevelsManager::GetLevelLength(), 10.0f);
    // The shares 0.14 and 0.16 lie on either side of the lower limit 0.15, and 0.96 lies just past
    // the upper limit 0.95. The other refusals stay at 0.5 and change a single condition: a revive
    // already used, level 0, or the setting switched off.
    struct Case {
        float share;
        int used;
        int level;
        bool enabled;
        bool offered;
    } cases[] = {
        {0.5f, 0, 3, true, true},   {0.14f, 0, 3, true, false}, {0.16f, 0, 3, true, true},
        {0.96f, 0, 3, true, false}, {0.5f, 1, 3, true, false},  {0.5f, 0, 0, true, false},
        {0.5f, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        At(c.share);
        // Each case writes all the inputs anew, so the order of the cases does not matter.
        ReviveManager::currentIndex = c.used;
        LevelsManager::currentLevelIndex = c.level;
        SettingsManager::settings().isReviveEnabled = c.enabled;
        EXPECT_EQ(ReviveManager::IsAvailable(), c.offered)
            << "progress " << c.share << ", used " << c.used << ", level " << c.level;
    }
}

TEST_F(Revive, ReturnsStraightToTheDriveAtTheSpawnPointKeepingTheProgressOnce) {
    // The revive has to lead back to Game and skip the menu, so the attempt must be in that state
    // before it is requested.
    StatesManager::ChangeState(State::Game);
    At(0.5f);
    const float passed = LevelsManager::passedProgress;
    // The point is raised and turned on purpose: a car placed on the ground or facing the default
    // way would fail the checks on height and direction below.
    ReviveManager::spawnPosition = {4, 2, 60};  // a block laid 2 m up
    ReviveManager::spawnDirection = {1, 0, 0};
    resets = 0;
    // Subscribed around the Revive call only, so the count covers the request it makes and not the
    // reset the test runs afterwards.
    Tolvar::Application::Events::RequestCustomReset += &CountReset;
    ReviveManager::Revive();
    Tolvar::Application::Events::RequestCustomReset -= &CountReset;
    EXPECT_EQ(resets, 1);
    // Revive only asks for a reset. The test runs it here, and its pre-reset step turns the
    // request into a revived attempt.
    Tolvar::Events::RequestReset();
    EXPECT_TRUE(ReviveManager::isCurrentLevelRevived);
    EXPECT_FALSE(ReviveManager::isReviveRequested) << "consumed by the pre-reset";
    EXPECT_EQ(ReviveManager::currentIndex, 1);
    EXPECT_EQ(StatesManager::currentState, State::Game);
    EXPECT_EQ(StatesManager::previousState, State::Game);
    EXPECT_EQ(LevelsManager::currentLevelIndex, 3) << "the same level";
    EXPECT_FLOAT_EQ(LevelsManager::passedProgress, passed) << "the blocks passed stay passed";
    EXPECT_FALSE(ReviveManager::IsAvailable()) << "one revive per level";
    auto* car = Tolvar::Application::Managers::PlayerManager::GetPlayerCar();
    ASSERT_NE(car, nullptr);
    const Engine::Vector3 p = car->GetTransform().Position();
    EXPECT_NEAR(p.x, 4, 1e-3f);
    EXPECT_NEAR(p.y, 2 + ReviveManager::spawnHeight, 1e-3f);
    EXPECT_NEAR(p.z, 60, 1e-3f);
    EXPECT_NEAR(car->GetTransform().Forward().x, 1, 1e-3f) << "facing the spawn direction";

    Tolvar::Events::RequestReset();  // no revive asked for: a fresh attempt from the menu
    EXPECT_FALSE(ReviveManager::isCurrentLevelRevived);
    EXPECT_EQ(ReviveManager::currentIndex, 0);
    EXPECT_EQ(StatesManager::currentState, State::Menu);
    EXPECT_FLOAT_EQ(LevelsManager::passedProgress, 0);
}

TEST_F(Revive, TheFirstIsFreeOnceAndStaysUsedInTheStore) {
    ASSERT_TRUE(ReviveManager::IsFreeReviveAvailable()) << "the default is isShowReviveFirstTimeForFree";
    bool answer = false;
    // The free revive answers within the call, so the result can be checked on the next line
    // without an advert.
    ReviveManager::Take([&answer](bool revived) { answer = revived; });
    EXPECT_TRUE(answer);
    EXPECT_TRUE(ReviveManager::isReviveRequested);
    EXPECT_FALSE(ReviveManager::IsFreeReviveAvailable());
    EXPECT_FALSE(StorageManager::GetBool("freeRevive", true)) << "written to the store";
    Tolvar::Events::RequestReset();
    // Afterwards it takes the revive advert: refused, the offer stays; watched, it revives.
    Tolvar::Incentivized::ResetForTests();
    std::vector<std::string> asked;
    // Holds the advert's completion, so the test decides when the advert ends and whether it was
    // watched.
    Tolvar::Incentivized::Completion pending;
    Tolvar::Incentivized::isAvailable += [](const std::string&) { return true; };
    // Stands in for the advert service: it notes the tag asked for and moves the completion out
    // without calling it, which leaves the offer open.
    Tolvar::Incentivized::show += [&](const std::string& tag, Tolvar::Incentivized::Completion done) {
        asked.push_back(tag);
        pending = std::move(done);
    };
    ReviveManager::Take([&answer](bool revived) { answer = revived; });
    ASSERT_EQ(asked, std::vector<std::string>{"ad_rewarded_revive"});
    pending(false);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(ReviveManager::isReviveRequested);
    ReviveManager::Take([&answer](bool revived) { answer = revived; });
    pending(true);
    EXPECT_TRUE(answer);
    // Revived; the curtain still up from the first revive has already run the reset with it.
    EXPECT_TRUE(ReviveManager::isCurrentLevelRevived);
    // The free revive made the index 1, the refused advert added nothing and the watched one makes
    // it 2.
    EXPECT_EQ(ReviveManager::currentIndex, 2);
    // The handlers above refer to locals of this test, so they must be gone before it returns.
    Tolvar::Incentivized::ResetForTests();
}

TEST_F(Revive, AnEndedAttemptMovesToReviveFinishOrTheRatePrompt) {
    struct Case {
        bool won;
        float share;
        int level;
        State expected;
    } cases[] = {
        {false, 0.5f, 3, State::Revive}, {false, 0.05f, 3, State::Finish},  // too early for a revive
        {false, 0.5f, 0, State::Finish},                                    // the tutorial
        {true, 0.5f, 3, State::Rate},  // the advanced number is the rate level
        {true, 0.5f, 5, State::Finish},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh attempt, because the result and state of the one before would
        // otherwise carry over.
        Tolvar::Events::RequestReset();
        StatesManager::ChangeState(State::Game);
        LevelsManager::currentLevelIndex = c.level;
        // A win advances the saved index, and the rate prompt compares the advanced number: 3
        // becomes 4, the rate level, while 5 becomes 6 and goes to Finish.
        LevelsManager::currentSavedLevelIndex = c.level;
        At(c.share);
        if (c.won)
            LevelsManager::PerformLevelSucceed();
        else
            LevelsManager::PerformLevelFailed();
        // The calls above only settle the result; the per-frame update then chooses the state that
        // follows.
        LevelsManager::OnUpdate();
        EXPECT_EQ(StatesManager::currentState, c.expected) << "won " << c.won << ", level " << c.level;
    }
}

// An accepted scenario measures its part of the track from where it begins.
TEST_F(Revive, AnAcceptedScenarioRebasesTheProgress) {
    using Tolvar::Application::ScenarioType;
    using Tolvar::Application::Managers::ScenariosManager;
    // The progress so far is 100 + 12 = 112. The stop at 170 lies 30 before the block's end at
    // 200, thus 40 - 30 = 10 into the block. Starting at -10 makes the progress reach 0 just as
    // the car, measured from the block's start, gets to the stop.
    LevelsManager::passedProgress = 100;
    LevelsManager::progressOnCurrentBlock = 12;
    LevelsManager::currentBlockLength = 40;
    LevelsManager::blockEndPoint = {0, 0, 200};
    ScenariosManager::currentScenarioType = ScenarioType::Bank;
    ScenariosManager::currentScenarioPosition = {0, 0, 170};
    LevelsManager::OnScenarioAccepted();
    EXPECT_FLOAT_EQ(LevelsManager::passedProgressBeforeScenario, 112);
    EXPECT_FLOAT_EQ(LevelsManager::passedProgress, -10) << "the stop lies 10 into the 40 m block";
    EXPECT_FLOAT_EQ(LevelsManager::progressOnCurrentBlock, 0);

    // For this type the current block counts as passed in full: 100 + 40 = 140. Its length is then
    // cleared, so that it is not added a second time.
    LevelsManager::passedProgress = 100;
    LevelsManager::currentBlockLength = 40;
    ScenariosManager::currentScenarioType = ScenarioType::Monster;
    LevelsManager::OnScenarioAccepted();
    EXPECT_FLOAT_EQ(LevelsManager::passedProgressBeforeScenario, 140);
    EXPECT_FLOAT_EQ(LevelsManager::passedProgress, 0);
    EXPECT_FLOAT_EQ(LevelsManager::currentBlockLength, 0);
    // The type is static and would outlast the test, so it is put back before the reset.
    ScenariosManager::currentScenarioType = ScenarioType::None;
    Tolvar::Events::RequestReset();
    EXPECT_FLOAT_EQ(LevelsManager::passedProgressBeforeScenario, 0) << "cleared at every reset";
}
