// A drive's frame budget, headless and deterministic: from a level's start to its end event no
// frame writes the preference store (its writes come at the attempt's end and on the screens
// between, where a wait for the disk stalls nothing that moves). The steady frames' allocations
// are measured, not asserted: the frame statistics report them (scripts/bench-levels.sh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/desktop_bindings.h"
#include "game/autoplay/autoplay.h"
#include "game/boot/boot.h"
#include "game/managers/levels_manager.h"
#include "game/managers/states_manager.h"
#include "tests/game/played_game.h"

using namespace Tolvar::Application;
using Managers::StatesManager;
namespace fs = std::filesystem;

namespace {

// Steady frames: the drive had begun when the frame started and had not ended when it finished.
struct Drive {
    static inline bool on = false;
    static inline int started = 0, finished = 0;
    static void Start(int) {
        on = true;
        ++started;
    }
    static void Finish(int) {
        on = false;
        ++finished;
    }
};

struct Budget {
    int steadyFrames = 0;
    uint64_t storeWrites = 0;  // in steady frames
};

class DriveBudget : public GameTest::PlayedGame {
protected:
    DriveBudget() : PlayedGame("drive-budget") {}
    void SetUp() override {
        PlayedGame::SetUp();
        Drive::on = false;
        Drive::started = Drive::finished = 0;
    }
    void TearDown() override {
        Tolvar::Events::LevelStarted.Unsubscribe(&Drive::Start);
        Tolvar::Events::LevelFinished.Unsubscribe(&Drive::Finish);
        PlayedGame::TearDown();
    }
    void Boot(int storedLevel) {
        PlayedGame::Boot(storedLevel);
        Tolvar::Events::LevelStarted.Subscribe(&Drive::Start);
        Tolvar::Events::LevelFinished.Subscribe(&Drive::Finish);
    }
    void Frame(Budget& budget) {
        Engine::Input::BeginFrame();
        finger->BeforeFrame(1.0f / 60);
        const bool before = Drive::on;
        const uint64_t writes = Engine::Prefs::WriteCount();
        scene.RunFrame(1.0f / 60);
        if (before && Drive::on) {
            ++budget.steadyFrames;
            budget.storeWrites += Engine::Prefs::WriteCount() - writes;
        }
    }
    // Plays until `drives` drives have ended and the next level's menu is up (at most `limit`).
    bool Play(int drives, Budget& budget, int limit) {
        const int target = Drive::finished + drives;
        for (int i = 0; i < limit; ++i) {
            if (Drive::finished >= target && StatesManager::currentState == StatesManager::State::Menu)
                return true;
            Frame(budget);
        }
        return false;
    }
};

}  // namespace

TEST_F(DriveBudget, NoFrameOfADriveWritesTheStore) {
    Boot(1);
    Budget drives;
    const uint64_t atStart = Engine::Prefs::WriteCount();
    ASSERT_TRUE(Play(3, drives, 60 * 200)) << "three levels should be won and the next one set up";
    EXPECT_GE(Drive::started, 3);  // a lost attempt is played again
    EXPECT_GT(drives.steadyFrames, 1800);
    EXPECT_EQ(drives.storeWrites, 0u);
    EXPECT_GE(Engine::Prefs::WriteCount(), atStart + 3) << "each win is stored, at its end";
}
