// The particle kinds: pooled copies that take their look when first woken, emit only while
// switched on, leave nothing behind when they go back to their pool; smoke that thins out as it
// moves; a burst for each switch-on of the crash. Pictures go to <build>/pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../game_fixture.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/resources/image_codec.h"
#include "engine/testing/alloc_counter.h"
#include "framework/events/events.h"
#include "framework/managers/pools_manager.h"
#include "game/entities/car/car.h"
#include "game/entities/car/wheel.h"
#include "game/entities/particles/particle_family.h"
#include "game/managers/player_manager.h"

namespace ParticlesTest {

using namespace Tolvar::Application::Entities;
using Tolvar::Managers::PoolsManager;
namespace fs = std::filesystem;

class Particles : public GameTest::BootedGame {
protected:
    void Frames(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) scene.RunFrame(0.02f);
    }
    template <class T>
    T* Take(Engine::Vector3 at, float yaw) {
        T* p = PoolsManager::CreateElement<T>();
        p->GetTransform().SetPosition(at);
        p->GetTransform().SetEulerAngles({0, yaw, 0});
        return p;
    }
};

struct Kind {
    const char* name;
    std::function<Particle*(Engine::Vector3, float)> take;
};

TEST_F(Particles, EveryKindEmitsOnlyWhileOnAndLeavesNothingInItsPool) {
    const std::vector<Kind> kinds = {
        {"smoke", [this](auto p, float y) { return Take<ParticleSmoke>(p, y); }},
        {"boost", [this](auto p, float y) { return Take<ParticleBoost>(p, y); }},
        {"speed", [this](auto p, float y) { return Take<ParticleSpeed>(p, y); }},
        {"crash", [this](auto p, float y) { return Take<ParticleCrash>(p, y); }},
        {"hold boost", [this](auto p, float y) { return Take<ParticleHoldBoost>(p, y); }},
        {"launch", [this](auto p, float y) { return Take<ParticleLaunch>(p, y); }},
        {"sand", [this](auto p, float y) { return Take<ParticleSand>(p, y); }},
        {"ice", [this](auto p, float y) { return Take<ParticleIce>(p, y); }},
    };
    // A gallery high above the start, four columns, two rows, each kind emitting sideways.
    std::vector<Particle*> taken;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Engine::Vector3 at{static_cast<float>(i % 4) * 4.0f, i < 4 ? 64.0f : 60.5f, 0};
        Particle* p = kinds[i].take(at, i == 2 ? 0 : 90);
        ASSERT_NE(p->System(), nullptr) << kinds[i].name;
        p->SetEmission(false);
        taken.push_back(p);
    }
    Frames(0.5f);
    for (Particle* p : taken) EXPECT_EQ(p->System()->ParticleCount(), 0);
    for (Particle* p : taken) p->SetEmission(true);
    Frames(0.3f);
    for (size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        const Engine::ParticleSystem& s = *taken[i]->System();
        EXPECT_GT(s.ParticleCount(), 3);
        EXPECT_LE(s.ParticleCount(), s.maxParticles);  // the look sized its store
    }

    // Warm, emitting, switching and moving: nothing is allocated.
    {
        const Engine::Testing::AllocScope scope;
        for (int f = 0; f < 50; ++f)
            for (Particle* p : taken) {
                p->SetEmission(f % 10 != 0);
                p->GetTransform().SetPosition(p->GetTransform().Position() + Engine::Vector3{0, 0, 0.1f});
                p->Update();
                p->System()->Simulate(0.02f);
            }
        EXPECT_EQ(scope.Allocations(), 0u);
    }

    // A picture to look at.
    Engine::Platform platform;
    Engine::PlatformOptions options;
    options.width = 640, options.height = 400;
    ASSERT_TRUE(platform.Create(options, Engine::PlatformMode::Offscreen)) << platform.Error();
    Engine::RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
    Engine::SceneObject& cam = scene.CreateObject("picture.camera");
    cam.GetTransform().SetPosition({6, 63.5f, -12});
    cam.GetTransform().LookAt({6, 62.2f, 0});
    cam.AddComponent<Engine::Camera>().backgroundColor = {0.35f, 0.45f, 0.55f, 1};
    Engine::SceneObject& sun = scene.CreateObject("picture.sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Engine::Light>().type = Engine::LightType::Directional;
    renderer.RenderFrame(scene, nullptr, 640, 400);
    Engine::Texture frame;
    ASSERT_TRUE(renderer.CaptureFrame(frame));
    fs::create_directories(fs::path(TOLVAR_BINARY_DIR) / "pictures");
    Engine::WritePng(frame, (fs::path(TOLVAR_BINARY_DIR) / "pictures" / "particles.png").string());

    // Switched off, every kind dies out; back in its pool, nothing of it is left.
    for (Particle* p : taken) p->SetEmission(false);
    Frames(2.5f);
    for (size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        EXPECT_EQ(taken[i]->System()->ParticleCount(), 0);
    }
    for (Particle* p : taken) p->SetEmission(true);
    Frames(0.1f);
    const size_t before = PoolsManager::GetPoolActiveElements<ParticleSmoke>().size();
    for (Particle* p : taken) p->Destroy();
    EXPECT_EQ(PoolsManager::GetPoolActiveElements<ParticleSmoke>().size(), before - 1);
    for (Particle* p : taken) EXPECT_EQ(p->System()->ParticleCount(), 0);
    // The next copy handed out is clean, and wakes with its look.
    Particle* again = Take<ParticleSmoke>({}, 0);
    EXPECT_EQ(again->System()->ParticleCount(), 0);
    EXPECT_GT(again->System()->rateOverTime, 0.0f);
}

TEST_F(Particles, SmokeThinsOutAsItMovesAndTheCrashBurstsAtEverySwitchOn) {
    auto* smoke = Take<ParticleSmoke>({}, 0);
    Engine::ParticleSystem& s = *smoke->System();
    Frames(0.1f);
    const float standingRate = s.rateOverTime, standingLife = s.startLifetime;
    EXPECT_FLOAT_EQ(standingRate, smoke->startEmissionRate);
    EXPECT_FLOAT_EQ(standingLife, smoke->startLifeTime);
    // 0.2 m a frame (10 m/s): k = 0.2 * 80 + 1 = 17.
    for (int i = 1; i <= 5; ++i) {
        smoke->GetTransform().SetPosition({0, 0, 0.2f * i});
        scene.RunFrame(0.02f);
    }
    EXPECT_NEAR(s.rateOverTime, 17 * standingRate, 1e-3f);
    EXPECT_NEAR(s.startLifetime, standingLife / 17, 1e-4f);
    // Slow motion lengthens the rate and shortens nothing else than the formula says.
    Engine::Time::SetTimeScale(0.5f);
    smoke->GetTransform().SetPosition({0, 0, 1.1f});
    scene.RunFrame(0.02f);
    const float k = 0.1f * 80 + 1;
    EXPECT_NEAR(s.rateOverTime, k * standingRate / 0.5f, 1e-2f);
    EXPECT_NEAR(s.startLifetime, 0.5f * standingLife / k, 1e-4f);
    Engine::Time::SetTimeScale(1);

    auto* crash = Take<ParticleCrash>({10, 0, 0}, 0);
    crash->SetEmission(false);
    Frames(1.0f);
    EXPECT_EQ(crash->System()->ParticleCount(), 0);  // no burst while off
    crash->SetEmission(true);
    scene.RunFrame(0.02f);
    const int burst = crash->System()->ParticleCount();
    EXPECT_GE(burst, 30);
    crash->SetEmission(true);  // already on: no second burst
    scene.RunFrame(0.02f);
    EXPECT_LT(crash->System()->ParticleCount(), burst + 10);
    crash->SetEmission(false);
    Frames(2.0f);
    crash->SetEmission(true);
    scene.RunFrame(0.02f);
    EXPECT_GE(crash->System()->ParticleCount(), 30);
}

}  // namespace ParticlesTest

namespace ParticlesTest {

// The user's car as the start builds it, with its exhaust, flame, speed lines and sand sprays on
// while it rolls: a picture to look at, and the effects' systems found where the description
// put them.
TEST_F(Particles, TheUsersCarCarriesItsEffects) {
    // The first reset builds the user's car (made here rather than after the loading screen).
    Tolvar::Events::RequestReset();
    Frames(0.5f);
    Car* car = Tolvar::Application::Managers::PlayerManager::GetPlayerCar();
    ASSERT_NE(car, nullptr);
    for (Particle* p : {car->smoke, car->boost, car->speed, car->crash, car->holdBoost})
        ASSERT_NE(p, nullptr);
    ASSERT_EQ(car->launch.size(), 2u);
    int powered = 0, sprays = 0;
    for (Wheel* w : car->GetPoweredWheels()) {
        ++powered;
        sprays += w->sand != nullptr && w->ice != nullptr;
    }
    EXPECT_GT(powered, 0);
    EXPECT_EQ(sprays, powered);
    ASSERT_NE(car->headlight, nullptr);
    EXPECT_FALSE(car->headlight->Object().ActiveSelf());  // lit only while beeping
    // Built with every effect off.
    for (Particle* p : {car->smoke, car->boost, car->speed, car->crash, car->holdBoost})
        EXPECT_FALSE(p->System()->emissionEnabled);

    car->GetBody()->SetIsKinematic(true);
    car->SetSmokeEmission(true);
    car->SetBoostEmission(true);
    car->speed->SetEmission(true);
    car->OnEnterParticles(Wheel::ParticleType::Sand);
    const Engine::Vector3 start = car->GetTransform().Position();
    for (int i = 0; i < 40; ++i) {
        car->GetTransform().SetPosition(start + Engine::Vector3{0, 0, 0.12f * i});
        scene.RunFrame(0.02f);
    }
    EXPECT_GT(car->smoke->System()->ParticleCount(), 0);
    EXPECT_GT(car->boost->System()->ParticleCount(), 0);

    Engine::Platform platform;
    Engine::PlatformOptions options;
    options.width = 640, options.height = 400;
    ASSERT_TRUE(platform.Create(options, Engine::PlatformMode::Offscreen)) << platform.Error();
    Engine::RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
    const Engine::Vector3 at = car->GetTransform().Position();
    Engine::SceneObject& cam = scene.CreateObject("picture.camera");
    cam.GetTransform().SetPosition(at + Engine::Vector3{3, 1.8f, -5});
    cam.GetTransform().LookAt(at + Engine::Vector3{0, 0.8f, -1});
    cam.AddComponent<Engine::Camera>().backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    renderer.RenderFrame(scene, nullptr, 640, 400);
    Engine::Texture frame;
    ASSERT_TRUE(renderer.CaptureFrame(frame));
    fs::create_directories(fs::path(TOLVAR_BINARY_DIR) / "pictures");
    Engine::WritePng(frame, (fs::path(TOLVAR_BINARY_DIR) / "pictures" / "car_effects.png").string());

    // The beep's flash from the front: the road ahead lit by the headlight.
    cam.GetTransform().SetPosition(at + Engine::Vector3{-2.5f, 1.8f, 6.5f});
    cam.GetTransform().LookAt(at + Engine::Vector3{0, 0.5f, 1.5f});
    car->SetSmokeEmission(false);
    car->SetBoostEmission(false);
    car->speed->SetEmission(false);
    car->OnExitParticles(Wheel::ParticleType::Sand);
    renderer.RenderFrame(scene, nullptr, 640, 400);
    Engine::Texture dark;
    ASSERT_TRUE(renderer.CaptureFrame(dark));
    car->StartBeep();
    renderer.RenderFrame(scene, nullptr, 640, 400);
    Engine::Texture lit;
    ASSERT_TRUE(renderer.CaptureFrame(lit));
    Engine::WritePng(lit, (fs::path(TOLVAR_BINARY_DIR) / "pictures" / "car_beep.png").string());
    // The lamp's warm glow shows only while it beeps.
    const auto lamp = [](const Engine::Texture& t) {
        int n = 0;
        for (int y = 0; y < 400; y += 2)
            for (int x = 0; x < 640; x += 2) {
                const Engine::Color c = t.GetPixel(x, y);
                n += c.r > 0.95f && c.g > 0.88f && c.b < 0.8f;
            }
        return n;
    };
    EXPECT_GT(lamp(lit), lamp(dark) + 20);
    car->StopBeep();
}

}  // namespace ParticlesTest
