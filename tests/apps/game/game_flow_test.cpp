// The real flow end to end, headless: start-up behind the loading screen, the first reset lays the
// level of the stored number, the simulated player drives it under the generator (blocks laid ahead
// and released behind), the level is won, the number advances and is stored, the player taps the
// finish screen's next button and the next reset lays the next level; a failed attempt ends on the
// restart screen, whose button replays the same level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "framework/managers/storage_manager.h"
#include "framework/serialization/poolable_block.h"
#include "framework/services/desktop_bindings.h"
#include "game/autoplay/autoplay.h"
#include "game/boot/boot.h"
#include "game/entities/car/car.h"
#include "game/generation/block_info.h"
#include "game/generation/blocks_controller.h"
#include "game/generation/generators.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"
#include "game/managers/generation_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"
#include "game/screens/finish.h"
#include "game/screens/preloader.h"
#include "game/screens/restart.h"
#include "game/screens/revive.h"
#include "tests/game/played_game.h"

using namespace Tolvar::Application;
using Managers::StatesManager;
namespace fs = std::filesystem;

namespace {

class GameFlow : public GameTest::PlayedGame {
protected:
    GameFlow() : PlayedGame("game-flow") {}
    // Whether the scene's (live) screen of kind T is showing or shown.
    template <class T>
    bool Showing() const {
        std::vector<T*> all;
        scene.FindComponents(all, true);
        for (T* screen : all)
            if (screen->isCreated)
                return true;
        return false;
    }
    static size_t LaidBlocks() {
        return Managers::GenerationManager::blocks().blocksGenerator().elements.size();
    }

    // The loading screen's whole run, with a second to spare.
    static constexpr int loadingFrames =
        static_cast<int>((Screens::Preloader::startPause + Screens::Preloader::loadingTime + 1) * 60);
};

}  // namespace

TEST_F(GameFlow, AFreshInstallationPlaysTheTutorialThenTheNextLevel) {
    Boot(0);
    EXPECT_TRUE(Showing<Screens::Preloader>()) << "start-up shows the loading screen";
    ASSERT_TRUE(
        RunUntil([] { return StatesManager::currentState == StatesManager::State::Menu; }, loadingFrames));
    EXPECT_FALSE(Showing<Screens::Preloader>());
    EXPECT_EQ(Managers::LevelsManager::currentLevelIndex, 0);
    EXPECT_EQ(Managers::DataManager::GetCurrentLevelData(), Managers::DataManager::GetLevelsData().at(0));
    EXPECT_EQ(LaidBlocks(), 1u) << "under the menu only block 0 is laid";

    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == StatesManager::State::Game; }, 120));
    ASSERT_TRUE(
        RunUntil([] { return StatesManager::currentState == StatesManager::State::Finish; }, 60 * 30));
    EXPECT_TRUE(Managers::LevelsManager::isCurrentLevelSucceed);
    EXPECT_TRUE(Showing<Screens::Finish>());
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("values.level", -1), 1)
        << "winning stores the next number";
    EXPECT_EQ(Managers::LevelsManager::currentLevelIndex, 0)
        << "the number in play changes at the next reset";

    // The next button comes once the won car has rolled to its stop, or at the latest after the
    // game's own time-out for that; the player taps it and the curtain's reset follows.
    const int resetFrames = static_cast<int>((Managers::LevelsManager::finishStopTimeout + 2) * 60);
    ASSERT_TRUE(
        RunUntil([] { return StatesManager::currentState == StatesManager::State::Menu; }, resetFrames));
    EXPECT_EQ(finger->Taps(), std::vector<std::string>{"next"});
    EXPECT_EQ(Managers::LevelsManager::currentLevelIndex, 1);
    EXPECT_EQ(Managers::DataManager::GetCurrentLevelData(), Managers::DataManager::GetLevelsData().at(1));
    EXPECT_EQ(LaidBlocks(), 1u);
    ASSERT_NE(Managers::PlayerManager::GetPlayerCar(), nullptr);
    EXPECT_NEAR(Managers::PlayerManager::GetPlayerCar()->GetPosition().z, 0, 0.5f) << "back at the start";
}

TEST_F(GameFlow, TheStoredNumberChoosesTheLevelAndTheTrackIsLaidAheadAndReleasedBehind) {
    Boot(2);
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == StatesManager::State::Game; },
                         loadingFrames + 200));
    const auto* level = Managers::DataManager::GetCurrentLevelData();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level, Managers::DataManager::GetLevelsData().at(2));
    size_t most = 0;
    bool released = false;
    const bool finished = RunUntil(
        [&] {
            most = std::max(most, LaidBlocks());
            const auto& elements = Managers::GenerationManager::blocks().blocksGenerator().elements;
            released =
                released ||
                (!elements.empty() &&
                 elements.front()->Object().GetComponentInChildren<Generation::BlockInfo>(true)->blockIndex >
                     0);
            return StatesManager::currentState == StatesManager::State::Finish;
        },
        60 * 40);
    ASSERT_TRUE(finished) << "the simulated player should reach the finish of " << level->Path();
    EXPECT_GT(most, 2u);
    EXPECT_TRUE(released) << "passed blocks go back to their pools";
    EXPECT_TRUE(Managers::LevelsManager::isCurrentLevelSucceed);
}

TEST_F(GameFlow, ACarWedgedAtFullThrottleFailsTheAttemptInsteadOfWaitingForEver) {
    Boot(1);
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == StatesManager::State::Game; },
                         loadingFrames + 200));
    // Held against an unseen wall: the finger stays down, the car does not move.
    const bool ended = RunUntil(
        [] {
            if (Entities::Car* car = Managers::PlayerManager::GetPlayerCar()) {
                car->SetVelocity({});
                car->SetAngularVelocity({});
            }
            return StatesManager::currentState == StatesManager::State::Finish;
        },
        60 * 8);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(Managers::LevelsManager::isCurrentLevelSucceed);
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("values.level", -1), 1)
        << "a failed attempt keeps the number";
    EXPECT_TRUE(Showing<Screens::Restart>());
    EXPECT_FALSE(Showing<Screens::Finish>());

    // The try-again button appears after its pause; the player taps it and the level starts over.
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == StatesManager::State::Menu; }, 60 * 4));
    EXPECT_EQ(finger->Taps(), std::vector<std::string>{"restart"});
    EXPECT_EQ(Managers::LevelsManager::currentLevelIndex, 1);
    RunUntil([] { return false; }, 30);
    EXPECT_FALSE(Showing<Screens::Restart>()) << "gone with the menu";
}

// Wedged a third of the way along: the offer comes, the simulated player takes it through its
// button (the first revive is free), and the level goes on from the block where the car was, the
// progress kept, to the finish; or it refuses, and the same level starts again from the menu.
class ReviveFlow : public GameFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(ReviveFlow, AFailureHalfWayOffersTheRevive) {
    const bool take = GetParam();
    Boot(1);
    finger->revivesToTake = take ? 1 : 0;
    ASSERT_TRUE(RunUntil([] { return Managers::LevelsManager::GetLevelProgress() > 0.3f; }, 60 * 60));
    const float progress = Managers::LevelsManager::GetLevelLengthProgress();
    ASSERT_TRUE(RunUntil(
        [] {
            if (Entities::Car* car = Managers::PlayerManager::GetPlayerCar()) {
                car->SetVelocity({});
                car->SetAngularVelocity({});
            }
            return StatesManager::currentState != StatesManager::State::Game;
        },
        60 * 8));
    EXPECT_EQ(StatesManager::currentState, StatesManager::State::Revive);
    ASSERT_TRUE(RunUntil([this] { return Showing<Screens::Revive>(); }, 5));
    if (take) {
        ASSERT_TRUE(RunUntil([] { return Managers::ReviveManager::isCurrentLevelRevived; }, 60));
        RunUntil([] { return StatesManager::currentState == StatesManager::State::Game; }, 10);
        EXPECT_EQ(StatesManager::currentState, StatesManager::State::Game) << "straight back to the drive";
        EXPECT_FALSE(Managers::ReviveManager::IsFreeReviveAvailable());
        EXPECT_GE(Managers::LevelsManager::GetLevelLengthProgress(), progress - 40)
            << "from the failed block on";
        ASSERT_TRUE(RunUntil([this] { return finger->Attempts().size() >= 2; }, 60 * 90));
        EXPECT_EQ(finger->Taps().front(), "accept") << "through the revive screen's button";
        const auto& attempts = finger->Attempts();
        EXPECT_EQ(attempts[0].revive, "accepted");
        EXPECT_FALSE(attempts[0].won);
        EXPECT_TRUE(attempts[1].revived);
        EXPECT_TRUE(attempts[1].won) << Autoplay::Player::ToJson(attempts[1]);
    } else {
        ASSERT_TRUE(
            RunUntil([] { return StatesManager::currentState == StatesManager::State::Menu; }, 60 * 4));
        EXPECT_FALSE(Managers::ReviveManager::isCurrentLevelRevived);
        EXPECT_TRUE(Managers::ReviveManager::IsFreeReviveAvailable()) << "the free revive is still there";
        EXPECT_EQ(Managers::LevelsManager::currentLevelIndex, 1);
        Frame();  // the player sees the menu
        ASSERT_EQ(finger->Attempts().size(), 1u);
        EXPECT_EQ(finger->Attempts()[0].revive, "declined");
    }
}

INSTANTIATE_TEST_SUITE_P(TakenOrRefused, ReviveFlow, ::testing::Bool());

// Once the free revive is used, the offer asks for an advert and counts 9 s down; left alone, it
// refuses by itself and the level starts again from the menu.
TEST_F(GameFlow, TheAdvertOfferRefusesItselfWhenItsCountdownRunsOut) {
    Tolvar::Managers::StorageManager::SetBool("freeRevive", false);
    Boot(1);
    ASSERT_TRUE(RunUntil([] { return Managers::LevelsManager::GetLevelProgress() > 0.3f; }, 60 * 60));
    ASSERT_TRUE(RunUntil(
        [] {
            if (Entities::Car* car = Managers::PlayerManager::GetPlayerCar())
                car->SetVelocity({});
            return StatesManager::currentState == StatesManager::State::Revive;
        },
        60 * 8));
    Engine::Input::BeginFrame();
    Engine::Input::FeedPointerUp({0, 0});
    int frames = 0;
    while (StatesManager::currentState == StatesManager::State::Revive && frames < 60 * 12) {
        Engine::Input::BeginFrame();
        scene.RunFrame(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(StatesManager::currentState, StatesManager::State::Menu);
    // The countdown, then the screen's hiding and the curtain's fall before the reset.
    EXPECT_NEAR(frames / 60.0f, Screens::Revive::countdownTime + 0.3f, 0.25f);
    EXPECT_FALSE(Managers::ReviveManager::isCurrentLevelRevived);
}

// Winning the level whose advanced number is the rate level brings the rate prompt right after
// the finish; refused, the finish goes on and the next level is driven.
TEST_F(GameFlow, TheRateLevelsWinAsksForARatingThenGoesOn) {
    Boot(4);
    finger->revivesToTake = 0;
    ASSERT_EQ(Tolvar::Application::Managers::SettingsManager::settings().showRatePopupLevel, 5);
    bool rated = false;
    const bool next = RunUntil(
        [&rated] {
            rated = rated || StatesManager::currentState == StatesManager::State::Rate;
            return Managers::LevelsManager::currentLevelIndex == 5 &&
                   StatesManager::currentState == StatesManager::State::Game;
        },
        60 * 90);
    ASSERT_TRUE(next);
    EXPECT_TRUE(rated);
    ASSERT_FALSE(finger->Attempts().empty());
    EXPECT_TRUE(finger->Attempts()[0].won);
}
