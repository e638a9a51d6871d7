#pragma once
// A small driving world: a straight road block (a box on layer "Road" under a block marker)
// with "Ground" beside and below it, and a car built in code the way a car description builds
// one (a body on four wheel colliders, each with its visible wheel, a Car on the root) with its
// own settings, driven by a plain Character. Resources (the game's tuning asset, the skid-mark
// segment template) live in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tweens.h"
#include "framework/framework_registration.h"
#include "game/boot/game_registration.h"
#include "game/entities/car/car.h"
#include "game/entities/car/wheel.h"
#include "game/entities/characters/character.h"
#include "game/generation/block_info.h"
#include "game/serialization/game_serializers.h"
#include "game/settings/car_audio.h"
#include "game/settings/car_settings.h"

namespace CarTest {

using namespace Engine;
using namespace Tolvar;
using namespace Tolvar::Application;
using Tolvar::Application::Entities::Car;
using Tolvar::Application::Entities::Character;
using Tolvar::Application::Entities::LiftType;
using Tolvar::Application::Entities::Wheel;
using Node = Tolvar::Entities::Node;
namespace Ent = Tolvar::Application::Entities;
namespace fs = std::filesystem;

// The driver of a car the fixture builds by hand (and so keeps): it keeps the state the test gave
// it before its first frame.
class FixtureDriver : public Character {
public:
    bool user = false;
    bool IsUser() const override { return user; }
    void SetStartState() override {
        if (!CurrentState())
            ChangeState<Idle>();
    }
};

inline int Layer(const char* name) {
    return Layers::NameToLayer(name);
}

// Tuning that makes the rules easy to see: no drag from steering, modest caps.
inline Settings::CarSettings TestSettings() {
    Settings::CarSettings s;
    s.engineTimeStart = 0.2f;
    s.engineTimeStop = 0.2f;
    s.maxSpeed = 12;
    s.maxSpeedWhenSand = 6;
    s.maxSpeedWhenDetectSlowBox = 5;
    s.maxSpeedWhenBoost = 20;
    s.maxSpeedWhenHoldBoost = 24;
    s.acceleration = 0.2f;
    s.accelerationWhenBoost = 0.4f;
    s.accelerationWhenHoldBoost = 0.5f;
    s.accelerationWhenSand = 0.1f;
    s.brake = 0.3f;
    s.brakeTorque = 1500;
    s.steeringLerp = 1;
    s.massCenter = {0, 0.3f, 0};
    s.massCenterAcceleration = {0, 0.3f, -0.3f};
    s.massCenterBrakes = {0, 0.3f, 0.4f};
    s.downForce = 5;
    s.downForceWhenBoost = 9;
    s.downForceWhenHoldBoost = 11;
    s.downForceWhenVerticalLift = 2;
    s.downForceWhenHorizontalLift = 3;
    s.maxBodiesTilt = 4;
    s.bodiesTiltCoefficient = 2;
    return s;
}

class CarWorld : public ::testing::Test {
public:
    struct TestCar {
        Car* car = nullptr;
        SceneObject* root = nullptr;
        Rigidbody* body = nullptr;
        Node* bodies = nullptr;
        std::vector<WheelCollider*> colliders;  // front left, front right, back left, back right
        std::vector<Wheel*> wheels;
        Character* driver = nullptr;
    };

protected:
    void SetUp() override {
        Physics::Reset();
        Layers::ResetNames();
        RegisterEngineModules();
        RegisterFramework();
        RegisterGameSerializers();
        RegisterGame();
        root = fs::temp_directory_path() / ("tolvar-car-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("Settings/settings.yaml", "data: {index: \"test\"}\n");
        Write("Settings/settings.application.json",
              R"({"$type": "Tolvar.Application.Settings.Application", "inSandFriction": 0.3,
                  "inIceFriction": 0.1, "cameraExitScenarioTransitionTime": 0.5})");
        Write("Prefabs/Trails/trail.holder.prefab",
              R"({"name": "trail.holder", "active": false, "components": [
                  {"kind": "Tolvar.Application.Entities.TrailHolder"}, {"kind": "Engine.MeshFilter"},
                  {"kind": "Engine.MeshRenderer"}]})");
        Resources::SetRoot(root.string());
        world = &scene.EmplaceSystem<PhysicsWorld>(scene);
        scene.EmplaceSystem<TweenSystem>();
        settings = TestSettings();
    }

    void TearDown() override {
        Resources::Reset();
        fs::remove_all(root);
    }

    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.RunFrame(0.02f);
    }

    // A road block along +z from z0, `length` long and 8 wide, its top at y = 0, with its marker.
    Generation::BlockInfo& Road(int index, float z0, float length, std::string name = "road") {
        SceneObject& block = scene.CreateObject("block" + std::to_string(index));
        block.GetTransform().SetPosition({0, 0, z0});
        auto& info = block.AddComponent<Generation::BlockInfo>();
        info.blockIndex = index;
        SceneObject& road = scene.CreateObject(std::move(name), &block.GetTransform());
        road.SetLayer(Layer("Road"));
        road.GetTransform().SetLocalPosition({0, -0.5f, length * 0.5f});
        road.AddComponent<BoxCollider>().SetSize({8, 1, length});
        return info;
    }

    // Grass on both sides of the road, its top level with the road's.
    void Ground(float z0 = -50, float length = 400) {
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& g = scene.CreateObject("ground");
            g.SetLayer(Layer("Ground"));
            g.GetTransform().SetPosition({side * 54, -0.5f, z0 + length * 0.5f});
            g.AddComponent<BoxCollider>().SetSize({100, 1, length});
        }
    }

    // A trigger box on a layer (or with a tag) across the road.
    SceneObject& Trigger(const char* layer, float z, float length = 4, const char* tag = nullptr) {
        SceneObject& o = scene.CreateObject(tag ? tag : layer);
        o.SetLayer(Layer(layer));
        if (tag)
            o.SetTag(tag);
        o.GetTransform().SetPosition({0, 1, z + length * 0.5f});
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetSize({8, 2, length});
        box.SetIsTrigger(true);
        return o;
    }

    // A 1000 kg car facing +z (or `yaw`), created, with a running driver unless told otherwise.
    template <class TCar = Car>
    TestCar MakeCar(Vector3 position, float yaw = 0, bool withDriver = true) {
        TestCar t;
        t.root = &scene.CreateObject("car");
        t.root->SetLayer(Layer("Character"));
        t.root->GetTransform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        BoxCollider& box = t.root->AddComponent<BoxCollider>();
        box.SetSize({1.8f, 0.6f, 3.6f});
        box.SetCenter({0, 0.75f, 0});
        t.body = &t.root->AddComponent<Rigidbody>();
        t.body->SetMass(1000);
        SceneObject& bodies = scene.CreateObject("bodies", &t.root->GetTransform());
        t.bodies = &bodies.AddComponent<Node>();
        const Vector3 mounts[4] = {
            {-0.8f, 0.5f, 1.2f}, {0.8f, 0.5f, 1.2f}, {-0.8f, 0.5f, -1.2f}, {0.8f, 0.5f, -1.2f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject& mount = scene.CreateObject("wheel" + std::to_string(i), &t.root->GetTransform());
            mount.SetLayer(Layer("Character"));
            mount.GetTransform().SetLocalPosition(mounts[i]);
            WheelCollider& wc = mount.AddComponent<WheelCollider>();
            wc.SetRadius(0.35f);
            wc.SetSuspensionDistance(0.2f);
            t.colliders.push_back(&wc);
            SceneObject& visual = scene.CreateObject("visual" + std::to_string(i), &mount.GetTransform());
            Wheel& w = visual.AddComponent<Wheel>();
            w.collider = &wc;
            w.isSteering = i < 2;
            w.isPowered = true;
            w.isBrakeable = true;
            t.wheels.push_back(&w);
        }
        t.car = &t.root->AddComponent<TCar>();
        t.car->settingsFile = &settings;
        t.car->soundFile = &audio;
        t.car->bodies = t.bodies;
        t.car->Create(true);
        t.car->Subscribe();
        for (Wheel* w : t.wheels) w->Create(true);
        if (withDriver) {
            SceneObject& d = scene.CreateObject("driver");
            t.driver = &d.AddComponent<FixtureDriver>();
            t.driver->car = t.car;
            t.car->SetCharacter(t.driver);
            t.driver->ChangeState<Character::Run>();
        }
        return t;
    }

    // Started, settled on its springs, throttle and brakes off.
    template <class TCar = Car>
    TestCar ReadyCar(Vector3 position, float yaw = 0, bool withDriver = true) {
        TestCar t = MakeCar<TCar>(position, yaw, withDriver);
        t.car->StartEngineInstant();
        Step(40);
        return t;
    }

    fs::path root;
    Scene scene;
    PhysicsWorld* world = nullptr;
    Settings::CarSettings settings;
    Settings::CarAudio audio;
};

}  // namespace CarTest
