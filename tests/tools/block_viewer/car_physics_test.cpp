// A car-sized body on four wheel colliders dropped onto built blocks comes to rest on their road
// colliders (layer "Road"), on straights and turns alike.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/mathf.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "tools/block_viewer/block_stage.h"

using namespace Tolvar::Tools;
using Engine::Vector3;

namespace {

// Sized like the content's pick-up (content/models/car.yaml): body 3.4 x 1.7 m, 0.32 m ground
// clearance, 0.55 m chassis; wheels of radius 0.38 m.
struct Car {
    Engine::SceneObject* root = nullptr;
    Engine::Rigidbody* body = nullptr;
    std::vector<Engine::WheelCollider*> wheels;
};

Car DropCar(Engine::Scene& scene, Vector3 position, float yaw) {
    Car car;
    car.root = &scene.CreateObject("car");
    car.root->GetTransform().SetPosition(position);
    car.root->GetTransform().SetEulerAngles({0, yaw, 0});
    car.body = &car.root->AddComponent<Engine::Rigidbody>();
    car.body->SetMass(1000);
    auto& box = car.root->AddComponent<Engine::BoxCollider>();
    box.SetSize({1.7f, 0.55f, 3.4f});
    box.SetCenter({0, 0.32f + 0.275f, 0});
    const float radius = 0.38f, travel = 0.3f;
    for (float x : {-0.72f, 0.72f})
        for (float z : {1.08f, -1.08f}) {
            // Mounted so that at the spring's target position the wheel centre is a radius up.
            Engine::SceneObject& w = scene.CreateObject("wheel", &car.root->GetTransform());
            w.GetTransform().SetLocalPosition({x, radius + travel * 0.5f, z});
            auto& wheel = w.AddComponent<Engine::WheelCollider>();
            wheel.SetRadius(radius);
            wheel.SetSuspensionDistance(travel);
            wheel.SetBrakeTorque(1500);  // parked: free wheels would roll off any slight tilt
            car.wheels.push_back(&wheel);
        }
    return car;
}

struct Drop {
    const char* block;
    Vector3 at;  // on the road's centre line, 1 m above it
    float yaw;   // along the road there
};

// The 90-degree turns have radius 12 and start heading +z: half way round is 45 degrees.
const float kHalfTurnX = 12 * (1 - std::cos(45 * Engine::Mathf::Deg2Rad));
const float kHalfTurnZ = 12 * std::sin(45 * Engine::Mathf::Deg2Rad);

void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.block << " at yaw " << d.yaw;
}

class CarOnBlock : public ::testing::TestWithParam<Drop> {};

}  // namespace

TEST_P(CarOnBlock, RestsOnTheRoadColliders) {
    const Drop drop = GetParam();
    BlockStage stage(TOLVAR_RESOURCES);
    stage.Show(drop.block);
    Car car = DropCar(stage.Scene(), drop.at, drop.yaw);
    for (int step = 0; step < 100; ++step) stage.Scene().RunFrame(0.02f);  // 2 s

    const int road = Engine::Layers::NameToLayer("Road");
    for (const Engine::WheelCollider* wheel : car.wheels) {
        EXPECT_TRUE(wheel->IsGrounded());
        Engine::WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->Layer(), road) << "wheel rests on " << hit.collider->Object().Name();
        EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);  // the driving surface
        EXPECT_GT(hit.force, 1000.0f);          // carrying about a quarter of the car
    }
    const Vector3 p = car.root->GetTransform().Position();
    EXPECT_NEAR(p.y, 0.0f, 0.1f) << "body origin should sit on the road";
    EXPECT_LT(std::hypot(p.x - drop.at.x, p.z - drop.at.z), 0.2f) << "the car slid away";
    // Still: no sliding on the road, and the bounce of the drop has died down.
    const Vector3 v = car.body->Velocity();
    EXPECT_LT(std::hypot(v.x, v.z), 0.05f);
    EXPECT_LT(std::fabs(v.y), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, CarOnBlock,
    ::testing::Values(Drop{"Data/Blocks/Base/Block.1", {0, 1.0f, 5}, 0},
                      Drop{"Data/Blocks/Start/Start", {0, 1.0f, 12}, 0},
                      Drop{"Data/Blocks/Base/Block.5", {kHalfTurnX, 1.0f, kHalfTurnZ}, 45},
                      Drop{"Data/Blocks/Base/Block.4", {-kHalfTurnX, 1.0f, kHalfTurnZ}, -45}),
    [](const auto& info) {
        std::string name = info.param.block;
        name = name.substr(name.rfind('/') + 1);
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    });
