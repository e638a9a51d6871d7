// The content's player cars as the game builds them, and how they drive on the content's road:
// holding the finger down a straight is safe, holding it into a sharp turn at top speed is
// risky, and lifting it before the turn gets the car round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/mathf.h"
#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tweens.h"
#include "framework/framework_registration.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/boot/game_registration.h"
#include "game/entities/car/car.h"
#include "game/entities/car/wheel.h"
#include "game/entities/characters/character.h"
#include "game/entities/props/passenger.h"
#include "game/entities/props/pistol.h"
#include "game/entities/props/poolable_ragdoll.h"
#include "game/generation/block_info.h"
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

// The centre line of a straight along +z to `turnAt`, a right turn of radius 12 (the content's
// sharp turn), then a straight along +x.
struct Line {
    float turnAt = 0;
    Vector3 origin;  // where the line starts (each car drives its own copy of the road)
    static constexpr float radius = 12;
    float TurnLength() const { return Mathf::PI * radius / 2; }
    Vector3 At(float s) const {
        if (s <= turnAt)
            return origin + Vector3{0, 0, s};
        const float a = std::min(s - turnAt, TurnLength()) / radius;
        const Vector3 p{radius - radius * std::cos(a), 0, turnAt + radius * std::sin(a)};
        return origin + (s - turnAt <= TurnLength() ? p : p + Vector3{s - turnAt - TurnLength(), 0, 0});
    }
    // The distance along the line nearest to `p`, searched forward from `from`.
    float Progress(Vector3 p, float from) const {
        float best = from, bestD = 1e9f;
        for (float s = std::max(0.0f, from - 2); s < from + 12; s += 0.1f) {
            const Vector3 d = At(s) - p;
            const float dd = d.x * d.x + d.z * d.z;
            if (dd < bestD) {
                bestD = dd;
                best = s;
            }
        }
        return best;
    }
};

// Counts the car's knocks against the road's barriers: contacts with the road whose normal lies
// across it.
class BarrierHits : public Component {
public:
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject && c.gameObject->Layer() == Layers::NameToLayer("Road") && c.ContactCount() > 0 &&
            std::fabs(c.GetContact(0).normal.y) < 0.5f)
            ++hits;
    }
};

class ContentCars : public ContentTest::ContentWorld {
protected:
    static void SetUpTestSuite() { BuildContent("cars"); }

    std::vector<fs::path> CarFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(root / "Data/Cars"))
            if (e.path().extension() == ".json")
                out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    SerializedBlockData& Load(const fs::path& file) {
        SerializedBlockData& data = ContentWorld::Load(file);
        Application::CheckCarDescription(data);
        return data;
    }

    // The content's road pieces along the line: straights up to the turn, the sharp turn, more
    // straight; grass under all of it, half a metre below the road.
    void Road(const Line& line) {
        auto piece = [&](const char* name, Vector3 at, float yaw, int index) {
            SceneObject& block = scene->CreateObject("block");
            block.GetTransform().SetPositionAndRotation(line.origin + at, Quaternion::Euler(0, yaw, 0));
            block.AddComponent<Application::Generation::BlockInfo>().blockIndex = index;
            SceneObject& road = scene->CreateObject(name, &block.GetTransform());
            road.SetLayer(Layers::NameToLayer("Road"));
            Mesh* mesh = Resources::Load<Mesh>(std::string("Models/road%") + name);
            ASSERT_NE(mesh, nullptr) << name;
            road.AddComponent<MeshCollider>().SetSharedMesh(mesh);
        };
        int index = 0;
        for (float z = -20; z < line.turnAt; z += 20) piece("Straight20", {0, 0, z}, 0, index++);
        piece("TurnRight90", {0, 0, line.turnAt}, 0, index++);
        for (float x = Line::radius; x < Line::radius + 100; x += 20)
            piece("Straight20", {x, 0, line.turnAt + Line::radius}, 90, index++);
        SceneObject& grass = scene->CreateObject("grass");
        grass.SetLayer(Layers::NameToLayer("Ground"));
        grass.GetTransform().SetPosition(line.origin + Vector3{60, -1, line.turnAt});
        grass.AddComponent<BoxCollider>().SetSize({300, 1, 600});
    }

    struct Run {
        bool crashed = false;
        float entrySpeed = 0;  // speed where the turn begins
        float reached = 0;     // distance along the line
        float wide = 0;        // furthest off the centre line
        int barrier = 0;       // knocks against the barriers
        std::string name;
    };

    // Drives every car along its own copy of the line at once, aiming 8 m ahead the way the
    // driver aims at its points; the finger is held but lifted once, at `liftAt` (distance along
    // the line), until the car is down to `safeSpeed`.
    std::vector<Run> Drive(float turnAt, float distance, float liftAt = 1e9f, float safeSpeed = 0) {
        struct Driven {
            Line line;
            Car* car = nullptr;
            BarrierHits* knocks = nullptr;
            float s = 0;
            bool held = false;
            int phase = 0;  // 0: held before the lift, 1: lifted, 2: held again
            bool done = false;
            Run run;
        };
        std::vector<Driven> cars;
        for (const fs::path& file : CarFiles()) {
            Driven c;
            c.line = Line{turnAt, {cars.size() * 400.0f, 0, 0}};
            Road(c.line);
            PoolableBlock* block = PoolableBlock::Create(c.line.origin + Vector3{0, 0.1f, 0}, Load(file));
            c.car = block->Object().GetComponentInChildren<Car>();
            EXPECT_NE(c.car, nullptr) << file;
            if (!c.car)
                return {};
            c.knocks = &c.car->Object().AddComponent<BarrierHits>();
            SceneObject& d = scene->CreateObject("driver");
            Character& driver = d.AddComponent<Character>();
            driver.car = c.car;
            c.car->SetCharacter(&driver);
            c.car->StartEngineInstant();
            cars.push_back(c);
        }
        for (int i = 0; i < 30; ++i) scene->RunFrame(0.02f);
        for (Driven& c : cars) c.car->GetCharacter()->ChangeState<Character::Run>();
        for (int i = 0; i < 3000; ++i) {
            bool going = false;
            for (Driven& c : cars) {
                Car& car = *c.car;
                if (c.done)
                    continue;
                if (c.s >= distance || car.IsCrashed()) {
                    c.done = true;
                    c.run.crashed = car.IsCrashed();
                    car.InstantStop();  // off the stage
                    continue;
                }
                going = true;
                const Transform& t = car.GetTransform();
                c.s = c.line.Progress(t.Position(), c.s);
                const Vector3 off = t.Position() - c.line.At(c.s);
                c.run.wide = std::max(c.run.wide, std::sqrt(off.x * off.x + off.z * off.z));
                if (c.phase == 0 && c.s >= liftAt)
                    c.phase = 1;
                if (c.phase == 1 && car.GetCurrentSpeed() <= safeSpeed)
                    c.phase = 2;
                const bool lifted = c.phase == 1;
                if (!lifted && !c.held) {
                    car.DisableBrakes();
                    car.EnableAcceleration();
                } else if (lifted && c.held) {
                    car.DisableAcceleration();
                    car.EnableBrakes(true);
                }
                c.held = !lifted;
                if (c.run.entrySpeed == 0 && c.s >= c.line.turnAt)
                    c.run.entrySpeed = car.GetCurrentSpeed();
                const Vector3 pivot = t.Position() - t.Forward() * 3;
                const Vector3 v = c.line.At(c.s + 8) - pivot;
                car.SetSteering(std::atan2(v.x, v.z) * Mathf::Rad2Deg - t.EulerAngles().y);
            }
            if (!going)
                break;
            scene->RunFrame(0.02f);
        }
        std::vector<Run> runs;
        for (Driven& c : cars) {
            if (!c.done)
                c.run.crashed = c.car->IsCrashed();
            c.run.reached = c.s;
            c.run.barrier = c.knocks->hits;
            c.run.name = c.car->Object().Name();
            runs.push_back(c.run);
        }
        return runs;
    }
};

TEST_F(ContentCars, SixPlayerCarsEachWithItsOwnTuningAndSound) {
    const std::vector<fs::path> files = CarFiles();
    ASSERT_GE(files.size(), 6u);
    std::vector<float> caps;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        PoolableBlock* block = PoolableBlock::Create(Load(file));
        Car* car = block->Object().GetComponentInChildren<Car>();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(car->settings, nullptr);
        ASSERT_NE(car->sound, nullptr);
        ASSERT_NE(car->bodies, nullptr);
        EXPECT_NE(car->bodies->GetComponent<MeshRenderer>(), nullptr);
        ASSERT_EQ(car->GetWheels().size(), 4u);
        int steering = 0;
        for (auto* w : car->GetWheels()) {
            EXPECT_NE(w->collider, nullptr);
            EXPECT_TRUE(w->isBrakeable);
            steering += w->isSteering;
        }
        EXPECT_EQ(steering, 2);
        EXPECT_EQ(car->Object().Layer(), Layers::NameToLayer("Character"));
        caps.push_back(car->settings->maxSpeed);
        block->Destroy();
    }
    std::sort(caps.begin(), caps.end());
    EXPECT_GE(caps.back() - caps.front(), 4.0f) << "the cars differ in pace";
}

TEST_F(ContentCars, HoldingDownAStraightIsSafe) {
    for (const Run& run : Drive(260, 240)) {
        EXPECT_FALSE(run.crashed) << run.name;
        EXPECT_GE(run.reached, 240) << run.name;
    }
}

TEST_F(ContentCars, HoldingIntoASharpTurnAtTopSpeedIsRisky) {
    int risky = 0;
    std::string runs;
    const std::vector<Run> all = Drive(140, 200);
    for (const Run& run : all) {
        risky += run.crashed || run.barrier > 0;
        runs += run.name + ": in at " + std::to_string(run.entrySpeed) + " m/s, " +
                std::to_string(run.barrier) + " knocks" + (run.crashed ? ", crashed" : "") + "; ";
    }
    EXPECT_GE(risky * 2, static_cast<int>(all.size()))
        << "at least half the cars crash or knock the barrier taking the turn flat out: " << runs;
}

TEST_F(ContentCars, LiftingBeforeTheTurnGetsRound) {
    // Off the throttle 6 m before the turn, back on once the car is down to 10 m/s.
    for (const Run& run : Drive(140, 200, 134, 10)) {
        EXPECT_FALSE(run.crashed) << run.name << " entered the turn at " << run.entrySpeed;
        EXPECT_EQ(run.barrier, 0) << run.name << " entered the turn at " << run.entrySpeed;
        EXPECT_GE(run.reached, 200) << run.name;
    }
}

}  // namespace

namespace {

// The getaway car's robbers each arm the pistol on their own side, aimed back at the police; the
// police car's officer is held to it by a joint and rides along at speed in the pose it was built
// in, and is back in it when the car is built again.
TEST_F(ContentCars, TheRobbersShootBackAndTheOfficerAndTheDriverHoldOn) {
    using Application::Entities::Passenger;
    using Application::Entities::Pistol;
    using Application::Entities::PoliceMan;
    SceneObject& floor = scene->CreateObject("floor");
    floor.SetLayer(Layers::NameToLayer("Road"));
    floor.GetTransform().SetPosition({0, -0.5f, 100});
    floor.AddComponent<BoxCollider>().SetSize({40, 1, 400});
    auto first = [](const fs::path& folder) {
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".json")
                return e.path();
        return fs::path();
    };
    PoolableBlock* getaway = PoolableBlock::Create({-8, 0.1f, 0}, Load(first(root / "Data/Cabriolet")));
    Car* cabriolet = getaway->Object().GetComponentInChildren<Car>();
    ASSERT_NE(cabriolet, nullptr);
    using Application::Entities::Driver;
    Driver* driver = getaway->Object().GetComponentInChildren<Driver>(true);
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(driver->leftHandJoint && driver->rightHandJoint);
    const Vector3 seatedArm = driver->leftHandJoint->GetTransform().LocalPosition();
    std::vector<Passenger*> robbers;
    getaway->Object().GetComponentsInChildren(robbers, true);
    ASSERT_EQ(robbers.size(), 2u);
    for (Passenger* robber : robbers) {
        ASSERT_TRUE(robber->leftPistol && robber->rightPistol);
        const float side =
            cabriolet->GetTransform().InverseTransformPoint(robber->GetTransform().Position()).x;
        Pistol* armed = side < 0 ? robber->leftPistol : robber->rightPistol;
        Pistol* away = side < 0 ? robber->rightPistol : robber->leftPistol;
        EXPECT_TRUE(armed->IsActiveAndEnabled()) << "side " << side;
        EXPECT_FALSE(away->IsActiveAndEnabled()) << "put away";
        const Vector3 aim =
            cabriolet->GetTransform().InverseTransformDirection(armed->GetTransform().Forward());
        EXPECT_LT(aim.z, -0.8f) << "back at the police";
        EXPECT_GT(aim.x * side, 0) << "and out past the car's side";
        EXPECT_NE(robber->rb, nullptr);
        EXPECT_TRUE(robber->rb->IsKinematic()) << "riding: it never shoves its car";
        for (Collider* c : robber->colliders)
            EXPECT_EQ(c->Object().Layer(), Layers::NameToLayer("Passenger"));
    }

    const SerializedBlockData& policeData = Load(first(root / "Data/Police"));
    PoolableBlock* police = PoolableBlock::Create({8, 0.1f, 0}, policeData);
    Car* car = police->Object().GetComponentInChildren<Car>();
    ASSERT_NE(car, nullptr);
    PoliceMan* officer = police->Object().GetComponentInChildren<PoliceMan>(true);
    ASSERT_NE(officer, nullptr);
    ASSERT_NE(officer->fixedJoint, nullptr);
    EXPECT_EQ(officer->fixedJoint->ConnectedBody(), car->GetBody());
    const Vector3 seat = car->GetTransform().InverseTransformPoint(officer->GetTransform().Position());
    EXPECT_GT(seat.x, 0.9f) << "outside the car's right side";
    for (int i = 0; i < 30; ++i) scene->RunFrame(0.02f);
    car->GetBody()->SetVelocity({0, 0, 15});
    for (int i = 0; i < 50; ++i) scene->RunFrame(0.02f);
    EXPECT_GT(car->GetTransform().Position().z, 8) << "the police car has moved on";
    const Vector3 held = car->GetTransform().InverseTransformPoint(officer->GetTransform().Position());
    EXPECT_LT(Vector3::Distance(held, seat), 0.15f) << "held on at speed";
    EXPECT_LT((car->GetTransform().Up() - Vector3{0, 1, 0}).Magnitude(), 0.05f)
        << "the officer tips nothing over";
    // Knocked about, then the car built again from its pool: the officer is back in place.
    officer->GetTransform().SetLocalPosition(officer->GetTransform().LocalPosition() +
                                             Vector3{0, 0.5f, 0.4f});
    police->Destroy();
    PoolableBlock* again = PoolableBlock::Create({8, 0.1f, 0}, policeData);
    PoliceMan* reused = again->Object().GetComponentInChildren<PoliceMan>(true);
    ASSERT_NE(reused, nullptr);
    Car* rebuilt = again->Object().GetComponentInChildren<Car>();
    EXPECT_LT(Vector3::Distance(
                  rebuilt->GetTransform().InverseTransformPoint(reused->GetTransform().Position()), seat),
              1e-3f);
    EXPECT_EQ(reused->fixedJoint->ConnectedBody(), rebuilt->GetBody());

    // The getaway driver at the wheel: both hands held to the convertible, still there after the
    // frames above, and back in place when the car is built again from its pool.
    EXPECT_TRUE(driver->isJointSettuped);
    Engine::Transform& arm = driver->leftHandJoint->GetTransform();
    const Vector3 grip = cabriolet->GetTransform().InverseTransformPoint(arm.Position());
    EXPECT_LT(grip.x, 0) << "at the wheel on the left";
    for (Engine::FixedJoint* hand : {driver->leftHandJoint, driver->rightHandJoint}) {
        EXPECT_EQ(hand->ConnectedBody(), cabriolet->GetBody());
        EXPECT_FALSE(hand->GetComponent<Rigidbody>()->IsKinematic()) << "a ragdoll's arm";
    }
    EXPECT_LT(Vector3::Distance(arm.LocalPosition(), seatedArm), 0.15f) << "held on";
    arm.SetLocalPosition(seatedArm + Vector3{0.3f, -0.4f, 0});
    getaway->Destroy();
    PoolableBlock* getawayAgain = PoolableBlock::Create({-8, 0.1f, 0}, Load(first(root / "Data/Cabriolet")));
    Driver* reusedDriver = getawayAgain->Object().GetComponentInChildren<Driver>(true);
    ASSERT_NE(reusedDriver, nullptr);
    EXPECT_LT(Vector3::Distance(reusedDriver->leftHandJoint->GetTransform().LocalPosition(), seatedArm),
              1e-3f);
    EXPECT_EQ(reusedDriver->leftHandJoint->ConnectedBody(),
              getawayAgain->Object().GetComponentInChildren<Car>()->GetBody());
}

}  // namespace
