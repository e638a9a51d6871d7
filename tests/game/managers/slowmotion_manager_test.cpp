// Slow motion: the time scale and the physics step follow the tween over unscaled time, a new
// request replaces the running one, the end is announced after the caller's callback, and a reset
// restores normal time at once.
#include "game/managers/slowmotion_manager.h"

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "game/events/events.h"
#include "tests/game/managers/boost_fixture.h"

namespace {

using namespace BoostTest;
using Engine::Time;
using Managers::SlowmotionManager;

std::vector<std::string> raised;
void Started() {
    raised.push_back("started");
}
void Finished() {
    raised.push_back("finished");
}

struct Slowmotion : World {
    void SetUp() override {
        World::SetUp();
        SlowmotionManager::Initialize();
        SlowmotionManager::OnReset();
        Events::SlowMotionStarted += &Started;
        Events::SlowMotionFinished += &Finished;
        raised.clear();
    }
    void TearDown() override {
        Events::SlowMotionStarted -= &Started;
        Events::SlowMotionFinished -= &Finished;
        SlowmotionManager::OnReset();
        World::TearDown();
    }
    // Frames of 0.05 s of real time; the game's time runs slower by the scale.
    static void Advance(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5f); ++i)
            Engine::Tweens::Update(0.05f * Time::TimeScale(), 0.05f);
    }
    static void ExpectScale(float scale) {
        EXPECT_NEAR(Time::TimeScale(), scale, 1e-4f);
        EXPECT_NEAR(Time::FixedDeltaTime(), scale * SlowmotionManager::normalFixedDeltaTime, 1e-6f);
    }
};

}  // namespace

TEST_F(Slowmotion, TheScaleAndThePhysicsStepFollowTheTweenInRealTime) {
    ExpectScale(1);
    SlowmotionManager::Start(1, 0);
    EXPECT_EQ(raised, std::vector<std::string>{"started"});
    Advance(0.5f);
    ExpectScale(0.5f);
    Advance(0.5f);
    ExpectScale(0);  // the simulation stands still
    int called = 0;
    SlowmotionManager::Stop(0.5f, 1, [&] {
        ++called;
        raised.push_back("callback");
    });
    Advance(0.5f);
    ExpectScale(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(raised, (std::vector<std::string>{"started", "callback", "finished"}));
}

TEST_F(Slowmotion, ASecondRequestReplacesTheFirst) {
    int firstDone = 0;
    SlowmotionManager::Start(1, 0, [&] { ++firstDone; });
    Advance(0.5f);
    SlowmotionManager::Start(0.5f, 0.8f);  // from 0.5 up to 0.8
    Advance(1);
    ExpectScale(0.8f);
    EXPECT_EQ(firstDone, 0);
}

TEST_F(Slowmotion, AResetRestoresNormalTimeAtOnce) {
    SlowmotionManager::Stop(1, 0.1f);
    Advance(0.5f);
    Tolvar::Events::Reset.Call();
    ExpectScale(1);
    Advance(1);
    ExpectScale(1);
    EXPECT_TRUE(raised.empty());  // the killed stop never announces its end
}

TEST_F(Slowmotion, ScenarioStopsAndTheTutorialUseTheirTimes) {
    SlowmotionManager::slowScenarioStops = true;
    const struct {
        const char* what;
        void (*raise)();
        float after, scale;
    } cases[] = {
        {"scenario stop starts", [] { Events::ScenarioStopStarted.Call(); }, 0.5f, 0.1f},
        {"scenario stop ends", [] { Events::ScenarioStopFinished.Call(); }, 0.25f, 1},
        {"tutorial trigger", [] { Events::TutorialTriggerConnected.Call(); }, 0.5f, 0},
        {"tutorial car stopped", [] { Events::TutorialPlayerStoppedCar.Call(); }, 0.05f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.raise();
        Advance(c.after);
        ExpectScale(c.scale);
    }
    SlowmotionManager::slowScenarioStops = false;
}
