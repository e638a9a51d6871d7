// The shipped boost block under a shipped car: driven over the strip with the finger down, the car
// runs on past its own speed cap towards the boost's, and keeps that speed beyond the strip;
// rolling over it with the finger lifted gives nothing. The car enters the boost once, though
// its body is several colliders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tweens.h"
#include "framework/framework_registration.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/boot/game_registration.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/character.h"
#include "game/serialization/car_description.h"
#include "game/settings/car_settings.h"
#include "tools/content/content_builder.h"
#include "content_world.h"

namespace {

namespace fs = std::filesystem;
using namespace Tolvar;
using namespace Engine;
using Tolvar::Application::Entities::Car;
using Tolvar::Application::Entities::Character;

using ContentTest::ReadText;

// Six 10 m straights, the 20 m boost block (its strip from 3 to 9 m), six more straights.
constexpr float stripStart = 63, stripEnd = 69;

class ContentBoostPad : public ContentTest::ContentWorld {
protected:
    static void SetUpTestSuite() { BuildContent("boost"); }

    SerializedBlockData& Load(const std::string& path) { return ContentWorld::Load(root / (path + ".json")); }

    struct Run {
        float before = 0;   // speed as the car reaches the strip
        float after = 0;    // speed 5 m past the strip
        float further = 0;  // and 40 m past it
        bool boostedOver = false, boostedAfter = false;
        std::string log;  // what the drive logged
        float maxSpeed = 0, boostCap = 0;
    };

    // The shipped Pickup driven along the blocks, the finger held throughout or lifted from 10 m
    // before the strip on (rolling, no brakes).
    Run Drive(bool held) {
        float z = 0;
        for (int i = 0; i < 13; ++i) {
            SerializedBlockData& data =
                Load(i == 6 ? "Data/Blocks/Base/Block.38" : "Data/Blocks/Base/Block.1");
            PoolableBlock::Create({0, 0, z}, data);
            z += data.size.w;
        }
        SerializedBlockData& carData = Load("Data/Cars/Pickup");
        Application::CheckCarDescription(carData);
        Car* car = PoolableBlock::Create({0, 0.1f, 4}, carData)->Object().GetComponentInChildren<Car>();
        EXPECT_NE(car, nullptr);
        if (!car)
            return {};
        SceneObject& d = scene->CreateObject("driver");
        Character& driver = d.AddComponent<Character>();
        driver.car = car;
        car->SetCharacter(&driver);
        car->StartEngineInstant();
        for (int i = 0; i < 30; ++i) scene->RunFrame(0.02f);
        driver.ChangeState<Character::Run>();
        Log::ClearCaptured();
        car->DisableBrakes();
        car->EnableAcceleration();
        Run run;
        for (int i = 0; i < 1500; ++i) {
            const Transform& t = car->GetTransform();
            const float at = t.Position().z;
            if (at > stripEnd + 45)
                break;
            if (!held && at > stripStart - 10 && car->IsAccelerationEnabled())
                car->DisableAcceleration();
            if (run.before == 0 && at > stripStart - 3)
                run.before = car->GetCurrentSpeed();
            if (at > stripStart && at < stripEnd)
                run.boostedOver = run.boostedOver || car->IsBoosted();
            if (run.after == 0 && at > stripEnd + 5) {
                run.after = car->GetCurrentSpeed();
                run.boostedAfter = car->IsBoosted();
            }
            if (run.further == 0 && at > stripEnd + 40)
                run.further = car->GetCurrentSpeed();
            // Along the centre line, aiming 8 m ahead.
            car->SetSteering(std::atan2(-t.Position().x, 8.0f) * Mathf::Rad2Deg - t.EulerAngles().y);
            scene->RunFrame(0.02f);
        }
        EXPECT_FALSE(car->IsCrashed());
        run.log = Log::Captured();
        EXPECT_NE(car->settings, nullptr);
        if (car->settings) {
            run.maxSpeed = car->settings->maxSpeed;
            run.boostCap = car->settings->maxSpeedWhenBoost;
        }
        return run;
    }
};

TEST_F(ContentBoostPad, HeldOverTheStripTheCarRunsOnToTheBoostsCap) {
    const Run run = Drive(true);
    ASSERT_GT(run.boostCap, run.maxSpeed + 3);
    EXPECT_NEAR(run.before, run.maxSpeed, 0.5f);
    EXPECT_TRUE(run.boostedOver);
    EXPECT_FALSE(run.boostedAfter);
    // The car's compound collider enters the strip once: only its chassis reaches the trigger.
    EXPECT_EQ(run.log.find("Boost already has been started"), std::string::npos) << run.log;
    // On the strip (and while the car's body is still over it) each step adds the boost's
    // acceleration up to its cap: the car leaves well above its own cap, and nothing brings it
    // back down to it but the air.
    EXPECT_GT(run.after, run.maxSpeed + 0.6f * (run.boostCap - run.maxSpeed));
    EXPECT_LE(run.after, run.boostCap + 0.3f);
    EXPECT_GT(run.further, run.maxSpeed + 0.5f * (run.boostCap - run.maxSpeed));
}

TEST_F(ContentBoostPad, RolledOverWithTheFingerLiftedTheStripGivesNothing) {
    const Run run = Drive(false);
    EXPECT_TRUE(run.boostedOver);
    EXPECT_GT(run.before, 0.0f);
    EXPECT_LE(run.after, run.before + 0.05f);
}

}  // namespace
