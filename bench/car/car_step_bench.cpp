// One physics step of the game's car on a track: the car (a Car on four wheel colliders with
// their Wheels, a running driver) drives a 30-block road of shared mesh colliders with ground on
// both sides, boost pads and sand patches; it holds the throttle for 3 s, then brakes hard for
// 1.2 s (skid marks on all four wheels), steering a gentle slalom; at the end of the road it is
// put back at the start and its marks are cleared, as a new attempt would. Reports microseconds
// per step and heap allocations per warm step (target 0).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/mathf.h"
#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/alloc_counter.h"
#include "engine/tween/tweens.h"
#include "framework/framework_registration.h"
#include "game/boot/game_registration.h"
#include "game/entities/car/car.h"
#include "game/entities/car/tered_trail_renderer.h"
#include "game/entities/car/wheel.h"
#include "game/entities/characters/character.h"
#include "game/generation/block_info.h"
#include "game/serialization/game_serializers.h"
#include "game/settings/car_audio.h"
#include "game/settings/car_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace Tolvar::Application;
using Tolvar::Application::Entities::Car;
using Tolvar::Application::Entities::Character;
using Tolvar::Application::Entities::Wheel;

// Thirty blocks of 20 units make a 600-unit road.
constexpr int kBlocks = 30;
constexpr float kBlockLength = 20;

// A road slab 8 m wide and 20 m long as a grid of triangles, top at y = 0.
std::unique_ptr<Mesh> RoadMesh() {
    // Rows and columns are counted inclusively: 11 rows of 5 vertices give 55 vertices, and the 40
    // cells give 80 triangles.
    auto m = std::make_unique<Mesh>();
    const int cols = 4, rows = 10;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            m->vertices.push_back({-4.0f + 8.0f * c / cols, 0, kBlockLength * r / rows});
    std::vector<uint32_t> tris;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Index of the cell's near left corner. Cell 0 yields 0, 5, 1 and 1, 5, 6; both
            // triangles have the same winding, so the slab faces one way throughout.
            const uint32_t i = static_cast<uint32_t>(r * (cols + 1) + c);
            tris.insert(tris.end(), {i, i + cols + 1, i + 1, i + 1, i + cols + 1, i + cols + 2});
        }
    m->subMeshes.push_back(tris);
    m->RecalculateBounds();
    return m;
}

// Owns the scene, the road mesh, the settings and a temporary content folder, and drives one car
// through them. The constructor sets everything up; after that Frame is the single entry point
// that moves the simulation on.
class CarTrack {
public:
    // The order matters: component kinds and serializers are registered before content is used,
    // the files exist before the root is set, and the physics world is in the scene before
    // colliders and the car are added.
    CarTrack() {
        Physics::Reset();
        RegisterEngineModules();
        Tolvar::RegisterFramework();
        RegisterGameSerializers();
        RegisterGame();
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(root);
        Write("Settings/settings.yaml", "data: {index: \"bench\"}\n");
        Write(
            "Settings/settings.application.json",
            R"({"$type": "Tolvar.Application.Settings.Application", "inSandFriction": 0.5, "inIceFriction": 0.2})");
        Write("Prefabs/trail.holder.prefab",
              R"({"name": "trail.holder", "active": false, "components": [
                  {"kind": "Tolvar.Application.Entities.TrailHolder"}, {"kind": "Engine.MeshFilter"},
                  {"kind": "Engine.MeshRenderer"}]})");
        Resources::SetRoot(root.string());
        scene.EmplaceSystem<PhysicsWorld>(scene);
        scene.EmplaceSystem<TweenSystem>();
        // The settings are filled in code and handed to the car by address in BuildCar, so the
        // object must stay in place as long as the car.
        settings.maxSpeed = 18;
        settings.maxSpeedWhenSand = 10;
        settings.maxSpeedWhenBoost = 24;
        settings.acceleration = 0.25f;
        settings.brake = 0.25f;
        settings.brakeTorque = 1500;
        settings.steeringLerp = 0.3f;
        settings.steeringSpeedFactor = 0.004f;
        settings.downForce = 6;
        BuildTrack();
        BuildCar();
    }
    ~CarTrack() {
        Resources::Reset();
        fs::remove_all(root);
    }

    void Frame() {
        // A cycle is 210 frames of 0.02 s, or 4.2 s: frames 0 to 149 hold the throttle for 3 s and
        // frames 150 to 209 brake for 1.2 s. The first call lands on phase 0, so the car starts
        // with the throttle on.
        const int phase = frame++ % 210;
        if (phase == 0) {
            // The controls are switched only at the two phase changes and hold their state in
            // between.
            car->DisableBrakes();
            car->EnableAcceleration();
        } else if (phase == 150) {
            car->DisableAcceleration();
            car->EnableBrakes(true);
        }
        // Heading for a gentle slalom about the centre line, as a driver's aim would give it.
        const Transform& t = car->GetTransform();
        // The sine swings the aim by 8 degrees either way, about once per 209 frames. The second
        // term pulls back to the centre: one unit to the right turns the aim 4 degrees left.
        const float heading = 8.0f * std::sin(static_cast<float>(frame) * 0.03f) - 4.0f * t.Position().x;
        // The shortest signed difference is needed because the yaw wraps: a yaw of 350 with an aim
        // of 10 gives +20, not -340.
        car->SetSteering(Mathf::DeltaAngle(t.EulerAngles().y, heading));
        scene.RunFrame(0.02f);
        // The limit is z 560. The road ends at 580, so the car is put back 20 units before it
        // would run out of road.
        if (car->GetTransform().Position().z > kBlocks * kBlockLength - 40)
            BackToStart();
    }

private:
    // Creates the parent folders first, since opening a file for writing does not.
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    void BuildTrack() {
        // One mesh serves all thirty colliders. They are given a plain pointer, and ownership
        // stays with road.
        road = RoadMesh();
        for (int i = 0; i < kBlocks; ++i) {
            SceneObject& block = scene.CreateObject("block");
            // Block 0 covers z -20 to 0, so a car starting at z 0 has road under its rear wheels
            // too.
            block.GetTransform().SetPosition({0, 0, i * kBlockLength - 20});
            block.AddComponent<Generation::BlockInfo>().blockIndex = i;
            SceneObject& piece = scene.CreateObject("road", &block.GetTransform());
            piece.SetLayer(Layers::NameToLayer("Road"));
            piece.AddComponent<MeshCollider>().SetSharedMesh(road.get());
            // Picks blocks 2, 8, 14, 20 and 26. Of these 2, 14 and 26 are boost, and 8 and 20 are
            // sand.
            if (i % 6 == 2)
                Pad(block, i % 12 == 2 ? "Boost" : "Sand");
        }
        // Each box reaches from 5 to 105 units off the centre line, outside the road's edge at 4.
        // Its top is at -0.1, just under the road surface, and it runs from z -20 to 620.
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& g = scene.CreateObject("ground");
            g.SetLayer(Layers::NameToLayer("Ground"));
            g.GetTransform().SetPosition({side * 55, -0.6f, kBlocks * kBlockLength * 0.5f});
            g.AddComponent<BoxCollider>().SetSize({100, 1, kBlocks * kBlockLength + 40});
        }
    }

    void Pad(SceneObject& block, const char* layer) {
        SceneObject& pad = scene.CreateObject(layer, &block.GetTransform());
        pad.SetLayer(Layers::NameToLayer(layer));
        // Centred on the block's length and raised by half the box height, so the volume covers
        // the full road width from the surface up to 2 units.
        pad.GetTransform().SetLocalPosition({0, 1, 10});
        BoxCollider& box = pad.AddComponent<BoxCollider>();
        box.SetSize({8, 2, 4});
        // As a trigger it reports the car's passage without blocking it; the layer tells boost
        // from sand.
        box.SetIsTrigger(true);
    }

    void BuildCar() {
        SceneObject& root = scene.CreateObject("car");
        root.SetLayer(Layers::NameToLayer("Character"));
        root.GetTransform().SetPosition(start);
        BoxCollider& box = root.AddComponent<BoxCollider>();
        box.SetSize({1.8f, 0.6f, 3.6f});
        // The box spans 0.45 to 1.05 above the car's origin, which keeps the body clear of the
        // road while the wheels carry it.
        box.SetCenter({0, 0.75f, 0});
        body = &root.AddComponent<Rigidbody>();
        body->SetMass(1000);
        body->SetInterpolation(RigidbodyInterpolation::Interpolate);
        const Vector3 mounts[4] = {
            {-0.8f, 0.5f, 1.2f}, {0.8f, 0.5f, 1.2f}, {-0.8f, 0.5f, -1.2f}, {0.8f, 0.5f, -1.2f}};
        // The mounts list the front pair first, so i < 2 selects the steering wheels. All four are
        // powered and braked.
        for (int i = 0; i < 4; ++i) {
            SceneObject& mount = scene.CreateObject("wheel", &root.GetTransform());
            mount.GetTransform().SetLocalPosition(mounts[i]);
            WheelCollider& wc = mount.AddComponent<WheelCollider>();
            wc.SetRadius(0.35f);
            wc.SetSuspensionDistance(0.2f);
            SceneObject& visual = scene.CreateObject("visual", &mount.GetTransform());
            Wheel& w = visual.AddComponent<Wheel>();
            w.collider = &wc;
            w.isSteering = i < 2;
            w.isPowered = w.isBrakeable = true;
            wheels.push_back(&w);
        }
        car = &root.AddComponent<Car>();
        // The settings and sounds are assigned before Create, and the car is created before its
        // wheels. Keep this order when adding parts.
        car->settingsFile = &settings;
        car->soundFile = &audio;
        car->Create(true);
        car->Subscribe();
        for (Wheel* w : wheels) w->Create(true);
        SceneObject& d = scene.CreateObject("driver");
        driver = &d.AddComponent<Character>();
        // Car and driver are linked in both directions before the engine starts and the driver
        // enters its running state.
        driver->car = car;
        car->SetCharacter(driver);
        car->StartEngineInstant();
        driver->ChangeState<Character::Run>();
    }

    // A new attempt: back at the start, standing, marks cleared.
    void BackToStart() {
        // Moving the body alone would keep its old speed and spin, so both are cleared as well.
        // The frame counter is left running, so the throttle and brake cycle carries on across
        // laps.
        car->GetTransform().SetPositionAndRotation(start, Quaternion::Identity());
        body->SetVelocity({});
        body->SetAngularVelocity({});
        for (Wheel* w : wheels) w->trail->Clear();
        // Blocks are numbered from 0, so -1 matches none of them and the first block touched
        // counts as new.
        car->currentBlockIndex = -1;
    }

    fs::path root = fs::temp_directory_path() / ("tolvar-car-bench-" + std::to_string(::getpid()));
    Scene scene;
    std::unique_ptr<Mesh> road;
    Settings::CarSettings settings;
    Settings::CarAudio audio;
    Car* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<Wheel*> wheels;
    Character* driver = nullptr;
    Vector3 start{0, 0.6f, 0};
    int frame = 0;

public:
    bool Crashed() const { return car->IsCrashed(); }
};

// One track per process: the managers' pools belong to its scene.
CarTrack& Track() {
    // The lambda runs on the first call only, so all repetitions share one warmed-up track.
    static CarTrack* track = [] {
        auto* t = new CarTrack();
        // That is 60 s of driving. 3000 frames are 14 full cycles and 60 frames, so measuring
        // starts in mid-throttle.
        for (int i = 0; i < 3000; ++i) t->Frame();  // warm-up: laps, pools, pairs and mark arrays grow here
        return t;
    }();
    return *track;
}

void BM_CarPhysicsStep(benchmark::State& state) {
    CarTrack& track = Track();
    // Both counters are read after Track() returns, which keeps building and warm-up out of the
    // difference.
    const uint64_t before = Testing::AllocCounter::Count();
    const uint64_t bullet = PhysicsWorld::BulletAllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        track.Frame();
        ++steps;
    }
    const double n = static_cast<double>(steps);
    // Totals over the whole loop divided by the steps, so a single allocation in 2100 steps still
    // shows as about 0.0005.
    state.counters["allocs_per_step"] = static_cast<double>(Testing::AllocCounter::Count() - before) / n;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(PhysicsWorld::BulletAllocationCount() - bullet) / n;
    // Checked after the loop so the test adds nothing to the timed steps. A crashed car would no
    // longer follow the throttle and brake cycle, so its timing is reported as an error.
    if (track.Crashed())
        state.SkipWithError("the car crashed: the measured drive is not the one described");
}
// 2100 steps: 42 s of driving, ten throttle-and-brake cycles.
BENCHMARK(BM_CarPhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(2100)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
