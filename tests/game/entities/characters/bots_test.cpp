// The other drivers: every bot brakes the moment the user crashes, however far away; a police car
// waits while the user is within 30 m and chases once a scenario runs and the user is further,
// and close behind it is held at 30 % of the user's cap; the monster player stops dead at the
// finish when the bot won and drives on to the middle otherwise; the getaway driver races on at
// its cap when the level is won.
#include "driving_fixture.h"
#include "framework/events/events.h"
#include "game/entities/characters/bot.h"
#include "game/entities/characters/player_cabriolet.h"
#include "game/entities/characters/player_monster.h"
#include "game/entities/characters/police_bot.h"
#include "game/managers/scenarios_manager.h"
#include "game/scenarios/monster_win_checker.h"

namespace CarTest {

using Ent::Bot;
using Ent::PlayerCabriolet;
using Ent::PlayerMonster;
using Ent::PoliceBot;
using Tolvar::Application::Managers::ScenariosManager;
using Tolvar::Application::Scenarios::MonsterWinChecker;

class Bots : public DrivingWorld {
protected:
    void TearDown() override {
        ScenariosManager::isScenarioRunning = false;
        MonsterWinChecker::isPlayerWin = MonsterWinChecker::isBotWin = false;
        DrivingWorld::TearDown();
    }

    // A driver of class T on a settled car at `position`, subscribed, in state S.
    template <class T, class S>
    T& Driver(Vector3 position) {
        TestCar t = ReadyCar(position, 0, false);
        SceneObject& o = scene.CreateObject("driver");
        T& d = o.AddComponent<T>();
        d.car = t.car;
        t.car->SetCharacter(&d);
        d.GetTransform().SetParent(&t.car->GetTransform(), false);
        d.OnCreatePoints();
        d.EnableSteering();
        d.template SetState<S>();
        d.Subscribe();
        d.isCreated = true;
        return d;
    }
};

TEST_F(Bots, EveryBotBrakesWhenTheUserCrashesEvenFarAway) {
    Bot& near = Driver<Bot, Bot::Run>({0, 0.6f, 10});
    Bot& far = Driver<Bot, Bot::Run>({0, 0.6f, 400});
    for (Bot* bot : {&near, &far}) {
        EXPECT_TRUE(bot->car->IsAccelerationEnabled());
        EXPECT_FALSE(bot->car->IsBrakesEnabled());
    }
    Events::PlayerCrashed.Call();
    for (Bot* bot : {&near, &far}) {
        EXPECT_FALSE(bot->car->IsAccelerationEnabled());
        EXPECT_TRUE(bot->car->IsBrakesEnabled());
    }
}

TEST_F(Bots, PoliceChaseOnlyARunningScenarioThatGotAway) {
    struct Case {
        const char* name;
        bool running;
        float userAhead;
        bool chases;
    };
    const Case cases[] = {
        {"user 50 m away during the robbery", true, 50, true},
        {"user 20 m away during the robbery", true, 20, false},
        {"user 50 m away, no scenario", false, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float x = 20.0f * static_cast<float>(&c - cases);
        Player& user = MakePlayer({x, 0.6f, c.userAhead});
        PoliceBot& police = Driver<PoliceBot, PoliceBot::Idle>({x, 0.6f, 0});
        ScenariosManager::isScenarioRunning = c.running;
        police.Update();
        EXPECT_EQ(dynamic_cast<PoliceBot::Run*>(police.CurrentState()) != nullptr, c.chases);
        police.Unsubscribe();
        user.Unsubscribe();
    }
}

TEST_F(Bots, PoliceCloseBehindAreHeldAtAThirdOfTheUsersCap) {
    Player& user = MakePlayer({0, 0.6f, 20});
    user.car->currentMaxSpeed = 20;
    PoliceBot& police = Driver<PoliceBot, PoliceBot::Idle>({0, 0.6f, 0});
    police.ChangeState<PoliceBot::Run>();
    auto& run = police.GetState<PoliceBot::Run>();
    EXPECT_NEAR(run.maxSpeedOnPlayerTail, 6, 1e-4) << "30 % of the user's cap when the chase begins";
    police.car->SetCurrentSpeed(15);
    police.Update();
    EXPECT_NEAR(police.car->GetCurrentSpeed(), 6, 0.05) << "20 m behind: held back";
    // Far behind it may drive as fast as it can.
    user.car->GetTransform().SetPosition({0, 0.6f, 60});
    police.car->SetCurrentSpeed(15);
    police.Update();
    EXPECT_NEAR(police.car->GetCurrentSpeed(), 15, 0.05);
}

TEST_F(Bots, TheMonsterPlayerAtTheFinish) {
    for (const bool botWon : {true, false}) {
        SCOPED_TRACE(botWon ? "the bot won: the truck stops dead" : "the user won: on to the middle");
        PlayerMonster& user = Driver<PlayerMonster, PlayerMonster::Run>({botWon ? 0.0f : 30.0f, 0.6f, 0});
        user.steeringTarget = 2.5f;
        MonsterWinChecker::isBotWin = botWon;
        user.car->DisableAcceleration();
        user.OnFinishState();
        EXPECT_EQ(dynamic_cast<PlayerMonster::InstantStop*>(user.CurrentState()) != nullptr, botWon);
        EXPECT_EQ(user.car->IsAccelerationEnabled(), !botWon);
        EXPECT_NEAR(user.steeringTarget, botWon ? 2.5f : 0.0f, 1e-6);
        user.Unsubscribe();
    }
}

TEST_F(Bots, TheGetawayDriverRacesOnAtItsCapWhenTheLevelIsWon) {
    Road(0, -10, 300);
    PlayerCabriolet& user = Driver<PlayerCabriolet, PlayerCabriolet::Run>({0, 0.6f, 0});
    PlayerManager::player = &user;
    user.car->currentMaxSpeed = 17;
    ::Tolvar::Events::LevelSucceed.Call(3, 0);
    EXPECT_NE(dynamic_cast<PlayerCabriolet::Finish1*>(user.CurrentState()), nullptr);
    EXPECT_NEAR(user.car->GetCurrentSpeed(), 17, 0.05);
    EXPECT_TRUE(user.car->IsAccelerationEnabled());
    Step(250);  // 5 s
    EXPECT_TRUE(user.isCreated);
    Step(60);
    EXPECT_FALSE(user.isCreated) << "gone 6 s after the win";
}

}  // namespace CarTest
