// The shipped car carries the shipped load: dropped into its bed at the start, the pieces stay in
// it — on its floor, not on a roof over the whole body — while the car speeds up hard along the
// road, and every one is still counted in the car.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../game_fixture.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/serialization/poolable_block.h"
#include "game/autoplay/autoplay.h"
#include "game/entities/car/car.h"
#include "game/entities/cargo/cargo.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

using Tolvar::Application::Managers::CargoManager;
using Tolvar::Application::Managers::PlayerManager;
using Tolvar::Application::Managers::StatesManager;

namespace {

class CargoBed : public GameTest::BootedGame {
protected:
    void BeforeBoot() override { Tolvar::Managers::StorageManager::SetInt("values.level", 23); }
    void Frame() { scene.RunFrame(1.0f / 60); }
};

}  // namespace

TEST_F(CargoBed, TheLoadRidesInTheBedThroughAHardStart) {
    PlayerManager::trackRider = nullptr;  // the track is laid ahead of the real car
    Tolvar::Events::RequestReset();
    for (int i = 0; i < 60 && !CargoManager::isCargoLoaded; ++i) Frame();
    for (int i = 0; i < 60; ++i) Frame();  // the load settles in the bed
    ASSERT_TRUE(CargoManager::isCargoLoaded);
    ASSERT_GT(CargoManager::playerCargoStartCount, 0);
    Tolvar::Application::Entities::Car* car = PlayerManager::GetPlayerCar();
    ASSERT_NE(car, nullptr);
    std::vector<Tolvar::Application::Entities::Cargo*> pieces;
    CargoManager::cargoBlock->Object().GetComponentsInChildren(pieces, false);
    // A finger held down from the start: full throttle along the first straight.
    Tolvar::Application::Autoplay::Player finger(scene, Tolvar::Application::Autoplay::Policy::NeverLift);
    for (int i = 0; i < 200 && car->GetBody()->Velocity().Magnitude() < 17.0f; ++i) {
        Engine::Input::BeginFrame();
        finger.BeforeFrame(1.0f / 60);
        Frame();
    }
    ASSERT_EQ(StatesManager::currentState, StatesManager::State::Game);
    EXPECT_GT(car->GetBody()->Velocity().Magnitude(), 16.0f);
    EXPECT_EQ(CargoManager::playerCargoCurrentCount, CargoManager::playerCargoStartCount);
    for (const auto* piece : pieces) {
        const Engine::Vector3 at =
            car->GetTransform().InverseTransformPoint(piece->body->WorldCenterOfMass());
        EXPECT_LT(at.y, 1.6f) << "on the bed's floor, not over the cabin's roof";
        EXPECT_GT(at.z, -1.6f) << "inside the tail";
        EXPECT_LT(at.z, 0.0f) << "behind the cabin";
        EXPECT_LT(std::abs(at.x), 0.9f);
    }
}
