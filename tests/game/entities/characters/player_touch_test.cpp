// Touches through the touch surface reach the user's driver: the first touch in the menu starts
// the level and the drive, touches without loaded cargo do nothing, lifting outside the Game
// state changes nothing, and a control given back replays the finger.
#include "driving_fixture.h"

namespace CarTest {

namespace {
struct TouchCase {
    const char* name;
    bool cargoLoaded;
    GameState stateAfter;
    bool running;
};
}  // namespace

TEST_F(DrivingWorld, FirstTouchInTheMenu) {
    const TouchCase cases[] = {
        {"cargo loaded: one touch starts the level and the drive", true, GameState::Game, true},
        {"cargo still loading: the touch is heard but nothing starts", false, GameState::Menu, false},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player& player = MakePlayer({0, 0.6f, c.cargoLoaded ? 0.0f : 30.0f});
        SceneObject& o = scene.CreateObject("control");
        Ent::Control& control = o.AddComponent<Ent::Control>();
        control.Create(true);
        CargoManager::isCargoLoaded = c.cargoLoaded;
        StatesManager::currentState = GameState::Menu;
        ControlManager::EnableControl(false);
        Touch(control, true);
        EXPECT_EQ(StatesManager::currentState, c.stateAfter);
        EXPECT_EQ(dynamic_cast<Player::Run*>(player.CurrentState()) != nullptr, c.running);
        EXPECT_EQ(player.car->IsAccelerationEnabled(), c.running);
        EXPECT_TRUE(ControlManager::isPointerDown);
        Touch(control, false);
        EXPECT_FALSE(ControlManager::isPointerDown);
        player.Unsubscribe();
        control.Unsubscribe();
    }
}

TEST_F(DrivingWorld, LiftingAndHoldingInTheGame) {
    Player& player = MakePlayer();
    StatesManager::currentState = GameState::Game;
    ControlManager::EnableControl(false);
    player.ChangeState<Player::Run>();
    Events::PointerUp.Call();
    EXPECT_FALSE(player.car->IsAccelerationEnabled());
    EXPECT_TRUE(player.car->IsBrakesEnabled());
    Events::PointerDown.Call();
    EXPECT_TRUE(player.car->IsAccelerationEnabled());
    EXPECT_FALSE(player.car->IsBrakesEnabled());
    // Outside the Game state (the level is over) a lifted finger changes nothing.
    StatesManager::currentState = GameState::Finish;
    Events::PointerUp.Call();
    EXPECT_TRUE(player.car->IsAccelerationEnabled());
    EXPECT_FALSE(player.car->IsBrakesEnabled());
}

TEST_F(DrivingWorld, ControlGivenBackReplaysTheFinger) {
    Player& player = MakePlayer();
    StatesManager::currentState = GameState::Game;
    player.ChangeState<Player::Run>();
    // A lift takes control; the finger is lifted meanwhile, then held again.
    ControlManager::DisableControl();
    Events::PointerUp.Call();
    EXPECT_TRUE(player.car->IsAccelerationEnabled()) << "ignored while control is away";
    ControlManager::EnableControl(true);
    EXPECT_FALSE(player.car->IsAccelerationEnabled()) << "the lifted finger brakes at once";
    EXPECT_TRUE(player.car->IsBrakesEnabled());
    ControlManager::DisableControl();
    Events::PointerDown.Call();
    EXPECT_FALSE(player.car->IsAccelerationEnabled());
    ControlManager::EnableControl(true);
    EXPECT_TRUE(player.car->IsAccelerationEnabled()) << "the held finger drives at once";
    // Without restore nothing is replayed.
    ControlManager::DisableControl();
    Events::PointerUp.Call();
    ControlManager::EnableControl(false);
    EXPECT_TRUE(player.car->IsAccelerationEnabled());
}

TEST_F(DrivingWorld, CrashReportsBecomePlayerEvents) {
    Player& player = MakePlayer();
    int crashes = 0;
    static int* counter = nullptr;
    counter = &crashes;
    auto count = +[] { ++*counter; };
    Events::PlayerCrashed += count;
    player.ChangeState<Player::Run>();
    player.OnCollisionWithGround();
    EXPECT_NE(dynamic_cast<Player::Crash*>(player.CurrentState()), nullptr);
    EXPECT_FALSE(player.car->IsEngineStarted() && player.car->IsAccelerationEnabled());
    EXPECT_EQ(crashes, 1);
    Events::PlayerCrashed -= count;
}

}  // namespace CarTest
