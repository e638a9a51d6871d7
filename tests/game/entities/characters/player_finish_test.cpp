// After the unloading at the finish: with a new car waiting behind the factory's door the user's
// car leaves its stop, turning off to its right to make room (the new car comes out straight
// ahead and turns to its own right), and then runs straight on; with no new car it stays stopped.
#include "driving_fixture.h"
#include "game/managers/levels_manager.h"
#include "game/managers/skin_manager.h"

namespace CarTest {

using Tolvar::Application::Managers::LevelsManager;
using Tolvar::Application::Managers::SkinManager;

TEST_F(DrivingWorld, UnloadedBeforeANewCarTheCarTurnsAsideThenRunsOn) {
    Ground();
    Road(0, -10, 200);
    LevelsManager::currentLevelIndex = 4;  // not the tutorial, where the car stays
    Player& player = MakePlayer();
    Ent::Car& car = *player.car;
    Step(10);
    player.ChangeState<Player::Finish2>();
    Step(5);

    SkinManager::isProgressAccumulated = false;
    Events::CargoUnloadFinished.Call();
    Step(25);
    EXPECT_NE(dynamic_cast<Player::Finish2*>(player.CurrentState()), nullptr) << "no new car: it stays";
    EXPECT_NEAR(car.GetPosition().x, 0, 0.05f);

    SkinManager::isProgressAccumulated = true;
    Events::CargoUnloadFinished.Call();
    ASSERT_NE(dynamic_cast<Player::Finish3*>(player.CurrentState()), nullptr);
    EXPECT_TRUE(car.IsAccelerationEnabled());
    EXPECT_FLOAT_EQ(car.GetCurrentSteering(), Player::Finish3::asideSteering);
    Step(50);  // 1 s: still turning, off to the right (+x) and on along the road
    EXPECT_FLOAT_EQ(car.GetCurrentSteering(), Player::Finish3::asideSteering);
    EXPECT_GT(car.GetPosition().x, 0.3f);
    EXPECT_GT(car.GetPosition().z, 0.5f);
    Step(50);  // past the turn and its straightening
    EXPECT_NEAR(car.GetCurrentSteering(), 0, 1e-3f);
    EXPECT_GT(car.GetCurrentSpeed(), 1.0f) << "it drives on out of the way";
    SkinManager::isProgressAccumulated = false;
    LevelsManager::currentLevelIndex = 0;
}

}  // namespace CarTest
