// The finish factory's doors and signs over the shipped finish block: the new-car door registers
// itself and tells where the next car waits, opens (raising its two events around the panel's
// rise) only when the board fills with the progress won and a car left to win, and the signs
// follow the collection and the level.
#include <gtest/gtest.h>

#include <string>

#include "../../game_fixture.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/entities/car/car.h"
#include "game/entities/factory/character_garage.h"
#include "game/entities/factory/factory_rollet.h"
#include "game/entities/factory/factory_signs.h"
#include "game/entities/factory/particle_rollet.h"
#include "game/events/events.h"
#include "game/managers/data_manager.h"
#include "game/managers/factory_manager.h"
#include "game/managers/garage_manager.h"
#include "game/managers/skin_manager.h"

namespace {

using Tolvar::PoolableBlock;
using Tolvar::Application::Events;
using Tolvar::Application::Entities::FactoryCommingSoonPlate;
using Tolvar::Application::Entities::FactoryRace;
using Tolvar::Application::Entities::FactoryRollet;
using Tolvar::Application::Entities::ParticleRollet;
using Tolvar::Application::Managers::DataManager;
using Tolvar::Application::Managers::FactoryManager;
using Tolvar::Application::Managers::SkinManager;
using Tolvar::Managers::StorageManager;

// File-level counters, because the handlers below are free functions with no fixture to write to.
// SetUp zeroes both, so one test's counts don't reach the next.
int started = 0, finished = 0;
void OnStarted() {
    ++started;
}
void OnFinished() {
    ++finished;
}

// Boots the game for each test and counts the door's two events. SetUp doesn't lay the finish
// block: a test calls Finish itself once the state it needs is set, then moves time on with Run.
class Factory : public GameTest::BootedGame {
protected:
    void SetUp() override {
        GameTest::BootedGame::SetUp();
        Events::GarageOpenStarted += &OnStarted;
        Events::GarageOpenFinished += &OnFinished;
        started = finished = 0;
    }
    // The handlers come off before the game is torn down. The events are static and outlive the
    // fixture, so a handler left on would be called twice per event in the next test.
    void TearDown() override {
        Events::GarageOpenStarted -= &OnStarted;
        Events::GarageOpenFinished -= &OnFinished;
        GameTest::BootedGame::TearDown();
    }
    // Lays the first entry of the finish list, which must not be empty, and keeps it in block for
    // the tests that search it again later.
    PoolableBlock& Finish() {
        block = PoolableBlock::Create(*DataManager::GetData("blocks.finish").front());
        return *block;
    }
    // Steps at 60 frames a second until the time is reached, so 0.4 s is about 24 frames. The time
    // is summed in floats and may come out a frame longer, so checks should leave room for that.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) scene.RunFrame(1.0f / 60);
    }
    PoolableBlock* block = nullptr;
};

TEST_F(Factory, TheNewCarDoorRegistersAndPlacesTheNextCarInsideFacingTheRoad) {
    Finish();
    FactoryRollet* door = FactoryManager::newCarRollet;
    ASSERT_NE(door, nullptr);
    const Engine::Vector3 at = door->GetTransform().Position();
    const Engine::Vector3 car = FactoryManager::GetSpawnCarPosition();
    EXPECT_NEAR(car.x, at.x, 1e-3f);
    EXPECT_NEAR(car.y, at.y - 2, 1e-3f);
    EXPECT_NEAR(car.z, at.z + 3.5f, 1e-3f) << "3.5 m inside, behind the door";
    const float yaw = FactoryManager::GetSpawnCarRotation().y;
    // A yaw of -180 and one of 180 face the same way. Adding 360 before taking the remainder
    // brings both to 180: -180 + 360 = 180, and 180 + 360 = 540, which leaves 180.
    EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), 180.0f, 0.01f) << "facing the road";
}

// Raises the same event three times: without progress, with progress but all six cars owned, then
// with progress and one car owned. The refusals come first, so started still reads 0 when the
// opening is tried.
TEST_F(Factory, TheDoorOpensWhenTheBoardFillsOnlyWithTheProgressWonAndACarLeft) {
    Finish();
    FactoryRollet* door = FactoryManager::newCarRollet;
    ASSERT_TRUE(door && door->rollet);
    // Taken while the door is still shut, as the rise is checked as an offset from this local
    // height.
    const Engine::Vector3 closed = door->rollet->GetTransform().LocalPosition();

    Events::FinishProgressFinishFilled.Call();
    Run(1.2f);
    EXPECT_EQ(started, 0) << "no progress won: the door stays shut";

    SkinManager::isProgressAccumulated = true;
    SkinManager::unlockedCarIndexes = {0, 1, 2, 3, 4, 5};
    Events::FinishProgressFinishFilled.Call();
    Run(1.2f);
    EXPECT_EQ(started, 0) << "every car owned: nothing to present";

    SkinManager::unlockedCarIndexes = {0};
    Events::FinishProgressFinishFilled.Call();
    // No frame has run yet: the start event is raised inside the call itself, while the finish
    // event has to wait for the panel.
    EXPECT_EQ(started, 1);
    Run(0.4f);
    EXPECT_EQ(finished, 0) << "the panel waits half a second";
    // Together with the 0.4 s above this is 1.2 s after the call, past both the half-second wait
    // and the rise.
    Run(0.8f);
    EXPECT_EQ(finished, 1);
    const Engine::Transform& panel = door->rollet->GetTransform();
    EXPECT_NEAR(panel.LocalPosition().y, closed.y + door->rolletOffsetY, 1e-3f);
    // The panel ends at half its height but keeps its width, so it is squashed as it goes up.
    EXPECT_NEAR(panel.LocalScale().y, 0.5f, 1e-3f);
    EXPECT_NEAR(panel.LocalScale().x, 1.0f, 1e-3f);
}

// The door's effects: the glow loops with the closed door's look while a car is left to win,
// bursts with the open settings and goes out a tenth of a second later; the dust waits still
// until the door opens, then gives its one burst.
TEST_F(Factory, TheDoorsGlowLoopsWhileClosedAndTheDustWaitsForTheOpening) {
    Finish();
    FactoryRollet* door = FactoryManager::newCarRollet;
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->rolletParticles.size(), 1u);
    ASSERT_EQ(door->smokeParticles.size(), 1u);
    ParticleRollet& glow = *door->rolletParticles[0];
    Engine::ParticleSystem& light = *glow.System();
    Engine::ParticleSystem& dust = *door->smokeParticles[0]->System();
    EXPECT_EQ(light.shape, Engine::ParticleShape::Box) << "the kind's look, not the default puff";
    EXPECT_TRUE(light.looping);
    EXPECT_FLOAT_EQ(light.rateOverTime, glow.closeRolletSettings.rateOverTime);
    EXPECT_TRUE(light.emissionEnabled);
    Run(0.5f);
    EXPECT_GT(light.ParticleCount(), 0);
    EXPECT_EQ(dust.ParticleCount(), 0) << "no puff when the factory is laid";

    // The unlocked cars are left as the boot gave them; the door can open here because a car is
    // still left to win.
    SkinManager::isProgressAccumulated = true;
    Events::FinishProgressFinishFilled.Call();
    // Read before a frame runs, so the open settings must be in place as soon as the call returns.
    EXPECT_FLOAT_EQ(light.rateOverTime, glow.openRolletSettings.rateOverTime);
    // Twice the length of the burst but short of the panel's half-second wait, so the dust has to
    // start before the panel moves.
    Run(0.2f);
    EXPECT_FALSE(light.emissionEnabled) << "the burst lasts a tenth of a second";
    EXPECT_GT(dust.ParticleCount(), 0);
}

int shown = 0;
void OnShown() {
    ++shown;
}

TEST_F(Factory, TheNextCarWaitsBehindTheDoorAndDrivesOutOnceItHasOpened) {
    using Tolvar::Application::Entities::CharacterGarage;
    using Tolvar::Application::Managers::GarageManager;
    Run(0.05f);  // the start-up's first reset
    // Laid after that reset, because a reset sends the next car's garage back to its pool, as the
    // end of this test shows.
    Finish();
    Events::NextCarAnimationShowFinished += &OnShown;
    SkinManager::AddProgress(100);  // the progress fills: the next car's driver is made
    CharacterGarage* garage = GarageManager::character;
    ASSERT_NE(garage, nullptr);
    Tolvar::Application::Entities::Car* car = garage->GetCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(garage->carBlock->Object().GetComponentInChildren<Tolvar::Application::Entities::Car>(), car);
    const Engine::Vector3 at = car->GetTransform().Position(), spawn = FactoryManager::GetSpawnCarPosition();
    EXPECT_NEAR((at - spawn).Magnitude(), 0, 1e-3f) << "in the bay behind the door";
    EXPECT_NE(dynamic_cast<CharacterGarage::Idle*>(garage->CurrentState()), nullptr)
        << "waiting for the door";
    EXPECT_FALSE(car->IsAccelerationEnabled());

    // Times count from this call: the door is open by 1.1 s, the car accelerates by 2.05 s with
    // the show still going, and the show is over by 3.45 s.
    FactoryManager::OnFinishProgressFinishFilled();  // the board is full: the door opens
    Run(1.1f);
    ASSERT_EQ(finished, 1);
    Run(0.95f);
    EXPECT_TRUE(car->IsAccelerationEnabled()) << "a second after the door, it drives out";
    EXPECT_EQ(shown, 0);
    Run(1.4f);
    EXPECT_EQ(shown, 1);
    EXPECT_NE(dynamic_cast<CharacterGarage::Idle*>(garage->CurrentState()), nullptr);
    Events::NextCarAnimationShowFinished -= &OnShown;

    Tolvar::Events::PreReset.Call();
    EXPECT_EQ(GarageManager::character, nullptr);
    // The pointer can still be read: going back to the pool clears isCreated and doesn't free the
    // garage.
    EXPECT_FALSE(garage->isCreated) << "back in its pool";
}

class FullCollection : public Factory {
protected:
    // Stored ahead of the boot, so that the game starts up with a full collection at level 5.
    void BeforeBoot() override {
        StorageManager::SetString("unlockedCarIndexes", "[0, 1, 2, 3, 4, 5]");
        StorageManager::SetInt("values.level", 5);
    }
};

TEST_F(Factory, TheComingSoonPlateHidesWhileACarIsLeftToWin) {
    Tolvar::Events::RequestReset();
    // Passing true takes inactive objects into the search; the plate is expected to be hidden, and
    // a search of active objects would miss it.
    auto* plate = Finish().Object().GetComponentInChildren<FactoryCommingSoonPlate>(true);
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->Object().ActiveInHierarchy());
    auto* race = block->Object().GetComponentInChildren<FactoryRace>(true);
    ASSERT_TRUE(race && race->textRace);
    EXPECT_EQ(race->textRace->text, "RACE") << "the tutorial shows no number";
}

TEST_F(FullCollection, TheComingSoonPlateRocksOnceEveryCarIsOwnedAndTheRaceSignNamesTheLevel) {
    Tolvar::Events::RequestReset();
    auto* plate = Finish().Object().GetComponentInChildren<FactoryCommingSoonPlate>(true);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->Object().ActiveInHierarchy());
    Run(1.5f);
    // Euler angles read back between 0 and 360, so a tilt of -3 degrees shows as 357.
    EXPECT_NEAR(plate->GetTransform().LocalEulerAngles().x, 360.0f - 3.0f, 0.2f);
    auto* race = block->Object().GetComponentInChildren<FactoryRace>(true);
    ASSERT_TRUE(race && race->textRace);
    EXPECT_EQ(race->textRace->text, "RACE 5");
}

}  // namespace
