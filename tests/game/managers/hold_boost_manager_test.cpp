// The hold boost: how a steady finger fills the gauge (by the share of the speed cap), how a lift
// drains it, when the gauge and a running boost freeze, the boost's run to its pre-finish and
// finish, and when the boost is offered and withdrawn.
#include "game/managers/hold_boost_manager.h"

#include <string>
#include <vector>

#include "game/events/events.h"
#include "tests/game/managers/boost_fixture.h"

namespace {

using namespace BoostTest;
using Managers::ControlManager;
using Managers::HoldBoostManager;
using GameState = Managers::StatesManager::State;

std::vector<std::string> raised;
template <int N>
void Record() {
    static const char* const names[] = {"available", "unavailable", "started", "preFinished", "finished"};
    raised.push_back(names[N]);
}

struct HoldBoost : World {
    void SetUp() override {
        World::SetUp();
        HoldBoostManager::Initialize();
        HoldBoostManager::currentState = &HoldBoostManager::unavailableState;
        HoldBoostManager::currentProgress = 0;
        Events::HoldBoostBecameAvailable += &Record<0>;
        Events::HoldBoostBecameUnavailable += &Record<1>;
        Events::HoldBoostStarted += &Record<2>;
        Events::HoldBoostPreFinished += &Record<3>;
        Events::HoldBoostFinished += &Record<4>;
        raised.clear();
    }
    void TearDown() override {
        Events::HoldBoostBecameAvailable -= &Record<0>;
        Events::HoldBoostBecameUnavailable -= &Record<1>;
        Events::HoldBoostStarted -= &Record<2>;
        Events::HoldBoostPreFinished -= &Record<3>;
        Events::HoldBoostFinished -= &Record<4>;
        HoldBoostManager::currentState = &HoldBoostManager::unavailableState;
        World::TearDown();
    }
    // `seconds` of frames of 0.1 s.
    static void Frames(float seconds) {
        Engine::Time::state.deltaTime = 0.1f;
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) HoldBoostManager::OnUpdate();
    }
};

}  // namespace

TEST_F(HoldBoost, AHeldFingerFillsByTheShareOfTheSpeedCap) {
    // Full in holdBoostTimeToFullProgress (2 s) at the cap of 10.
    const struct {
        float start, speed, seconds, progress;
    } cases[] = {
        {0, 0, 1, 0},     // standing still fills nothing
        {0, 5, 1, 25},    // half the cap: half the rate
        {0, 10, 1, 50},   // at the cap
        {0, 20, 1, 50},   // above the cap counts as the cap
        {50, -5, 1, 25},  // rolling backwards lowers it
        {10, -10, 1, 0},  // never below 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        HoldBoostManager::BecomeAvailable();
        HoldBoostManager::currentProgress = c.start;
        car->speed = c.speed;
        ControlManager::isPointerDown = true;
        Frames(c.seconds);
        EXPECT_NEAR(HoldBoostManager::currentProgress, c.progress, 1e-3f);
        EXPECT_FALSE(HoldBoostManager::IsStarted());
    }
}

TEST_F(HoldBoost, ALiftedFingerDrainsItNeverBelowZero) {
    HoldBoostManager::BecomeAvailable();
    HoldBoostManager::currentProgress = 40;
    Frames(1);  // 25 a second (holdBoostTimeToZeroProgress 4 s)
    EXPECT_NEAR(HoldBoostManager::currentProgress, 15, 1e-3f);
    Frames(1);
    EXPECT_FLOAT_EQ(HoldBoostManager::currentProgress, 0);
}

// A steady finger builds the boost up; a lift on the way cuts the build-up back, holding again
// goes on from what is left; off its wheels the gauge holds, so no boost starts in the air.
TEST_F(HoldBoost, ABuildUpCutByALiftGoesOnFromWhatIsLeftAndHoldsInTheAir) {
    HoldBoostManager::BecomeAvailable();
    car->speed = 10;  // at the cap: 50 a second; lifted: 25 a second off
    const struct {
        bool down, grounded;
        float seconds, progress;
    } steps[] = {
        {true, true, 1.2f, 60},    // building up
        {false, true, 0.8f, 40},   // the lift cuts it
        {true, false, 1, 40},      // a jump: held as it was
        {false, false, 0.4f, 30},  // lifted in the air still drains
        {true, true, 1.2f, 90},    // on again from what was left
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.progress);
        ControlManager::isPointerDown = s.down;
        car->grounded = s.grounded;
        Frames(s.seconds);
        EXPECT_NEAR(HoldBoostManager::currentProgress, s.progress, 1e-3f);
        EXPECT_FALSE(HoldBoostManager::IsStarted());
    }
    car->grounded = false;
    ControlManager::isPointerDown = true;
    Frames(1);
    EXPECT_FALSE(HoldBoostManager::IsStarted()) << "full only once back on the road";
    car->grounded = true;
    Frames(0.2f);
    EXPECT_TRUE(HoldBoostManager::IsStarted());
}

TEST_F(HoldBoost, TheGaugeFreezesWhileControlIsUnavailable) {
    HoldBoostManager::BecomeAvailable();
    HoldBoostManager::currentProgress = 40;
    car->speed = 10;
    const struct {
        const char* why;
        void (*take)();
        void (*give)();
    } cases[] = {
        {"control disabled", [] { ControlManager::isControlEnabled = false; },
         [] { ControlManager::isControlEnabled = true; }},
        {"not in Game", [] { Managers::StatesManager::currentState = GameState::Menu; },
         [] { Managers::StatesManager::currentState = GameState::Game; }},
        {"cargo loading", [] { Managers::CargoManager::isCargoLoaded = false; },
         [] { Managers::CargoManager::isCargoLoaded = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        c.take();
        for (bool down : {true, false}) {
            ControlManager::isPointerDown = down;
            Frames(1);
            EXPECT_FLOAT_EQ(HoldBoostManager::currentProgress, 40);
        }
        c.give();
    }
}

TEST_F(HoldBoost, AFullGaugeRunsTheBoostPausedByLogicAndGivesControlBack) {
    HoldBoostManager::BecomeAvailable();
    raised.clear();
    car->speed = 10;
    ControlManager::isPointerDown = true;
    Frames(2);
    ASSERT_TRUE(HoldBoostManager::IsStarted());
    EXPECT_EQ(raised, std::vector<std::string>{"started"});
    EXPECT_FALSE(ControlManager::isControlEnabled);
    EXPECT_FLOAT_EQ(HoldBoostManager::GetCurrentProgress(), 1);
    // A lift or a scenario stop holds the boost's clock.
    ControlManager::isControlDisabledByLogic = true;
    Frames(5);
    EXPECT_FLOAT_EQ(HoldBoostManager::currentProgress, 100);
    ControlManager::isControlDisabledByLogic = false;
    // 3 s long: the pre-finish comes once, a second before the end.
    Frames(1.9f);
    EXPECT_EQ(raised, std::vector<std::string>{"started"});
    Frames(0.1f);
    EXPECT_EQ(raised, (std::vector<std::string>{"started", "preFinished"}));
    Frames(0.9f);
    EXPECT_TRUE(HoldBoostManager::IsStarted());
    Frames(0.1f);
    EXPECT_EQ(raised, (std::vector<std::string>{"started", "preFinished", "finished"}));
    EXPECT_FALSE(HoldBoostManager::IsStarted());
    EXPECT_TRUE(HoldBoostManager::IsAvailable());
    EXPECT_TRUE(ControlManager::isControlEnabled);
    EXPECT_FLOAT_EQ(HoldBoostManager::currentProgress, 0);
}

TEST_F(HoldBoost, ItIsOfferedOnlyWhereTheSettingsAllow) {
    const struct {
        const char* why;
        int level;
        bool enabled, launched, offered;
    } cases[] = {
        {"from its level", 2, true, false, true},  {"below its level", 1, true, false, false},
        {"the tutorial", 0, true, false, false},   {"switched off", 3, false, false, false},
        {"during a launch", 3, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        HoldBoostManager::currentState = &HoldBoostManager::unavailableState;
        Managers::LevelsManager::currentLevelIndex = c.level;
        settings->isHoldBoostEnabled = c.enabled;
        car->isLaunched = c.launched;
        Events::StateChanged.Call();  // entering Game
        EXPECT_EQ(HoldBoostManager::IsAvailable(), c.offered);
    }
    settings->isHoldBoostEnabled = true;
    car->isLaunched = false;
}

TEST_F(HoldBoost, ItIsWithdrawnOnTheEndsOfDrivingKeepingNoProgress) {
    const struct {
        const char* why;
        void (*raise)();
    } cases[] = {
        {"finish",
         [] {
             Managers::StatesManager::currentState = GameState::Finish;
             Events::StateChanged.Call();
         }},
        {"lose",
         [] {
             Managers::StatesManager::currentState = GameState::Lose;
             Events::StateChanged.Call();
         }},
        {"revive",
         [] {
             Managers::StatesManager::currentState = GameState::Revive;
             Events::StateChanged.Call();
         }},
        {"scenario", [] { Events::ScenarioAccepted.Call(); }},
        {"reset", [] { Tolvar::Events::PreReset.Call(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Managers::StatesManager::currentState = GameState::Game;
        HoldBoostManager::BecomeAvailable();
        HoldBoostManager::currentProgress = 60;
        raised.clear();
        c.raise();
        EXPECT_FALSE(HoldBoostManager::IsAvailable());
        EXPECT_FLOAT_EQ(HoldBoostManager::currentProgress, 0);
        // Finished is raised even though no boost had started.
        EXPECT_EQ(raised, (std::vector<std::string>{"finished", "unavailable"}));
    }
}

TEST_F(HoldBoost, NearTheEndAFillingGaugeIsWithdrawnButARunningBoostEnds) {
    settings->holdBoostDisableFinishDistance = 10;
    Managers::LevelsManager::passedProgress = -20;  // 20 before the end of a level of length 0
    HoldBoostManager::BecomeAvailable();
    HoldBoostManager::Start();
    Managers::LevelsManager::passedProgress = -5;
    Frames(1);
    EXPECT_TRUE(HoldBoostManager::IsStarted());
    HoldBoostManager::Finish();
    Frames(0.1f);
    EXPECT_FALSE(HoldBoostManager::IsAvailable());
    settings->holdBoostDisableFinishDistance = 0;
}

TEST_F(HoldBoost, AGivenBackControlIsTakenAgainDuringABoost) {
    HoldBoostManager::BecomeAvailable();
    HoldBoostManager::Start();
    ControlManager::isControlEnabled = true;  // the lift's end gave it back
    Events::LiftDeactivated.Call();
    EXPECT_FALSE(ControlManager::isControlEnabled);
}
