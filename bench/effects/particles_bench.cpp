// One frame of a car's particle effects at full tilt: the eight kinds with their game looks
// (smoke, flame, speed lines, crash, hold-boost ring, launch jet, sand and ice sprays) emitting
// while their carrier moves at 15 m/s, the smoke adjusting its rate to the motion, each system
// simulated by 1/60 s. Reports microseconds per frame, live particles and heap allocations per
// warm frame (target 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/testing/alloc_counter.h"
#include "game/entities/particles/particle_family.h"

namespace {

using namespace Tolvar::Application::Entities;

template <class T>
Particle* Make(Engine::Scene& scene, Engine::Transform& carrier) {
    Engine::SceneObject& o = scene.CreateObject("particle", &carrier);
    o.AddComponent<Engine::ParticleSystem>();
    o.AddComponent<Engine::ParticleSystemRenderer>();
    return &o.AddComponent<T>();
}

void BM_CarParticlesFrame(benchmark::State& state) {
    Engine::RegisterRenderKinds();
    Engine::Scene scene;
    Engine::SceneObject& car = scene.CreateObject("car");
    std::vector<Particle*> all = {
        Make<ParticleSmoke>(scene, car.GetTransform()),     Make<ParticleBoost>(scene, car.GetTransform()),
        Make<ParticleSpeed>(scene, car.GetTransform()),     Make<ParticleCrash>(scene, car.GetTransform()),
        Make<ParticleHoldBoost>(scene, car.GetTransform()), Make<ParticleLaunch>(scene, car.GetTransform()),
        Make<ParticleSand>(scene, car.GetTransform()),      Make<ParticleIce>(scene, car.GetTransform())};
    for (Particle* p : all) {
        p->Awake();
        p->System()->Awake();
        p->SetEmission(true);
    }
    float z = 0;
    const auto frame = [&] {
        z += 0.25f;
        car.GetTransform().SetPosition({0, 0, z});
        for (Particle* p : all) {
            p->Update();
            p->System()->Simulate(1.0f / 60);
        }
    };
    for (int i = 0; i < 120; ++i) frame();  // warm: every store full to its steady count
    const Engine::Testing::AllocScope allocations;
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    int live = 0;
    for (Particle* p : all) live += p->System()->ParticleCount();
    state.counters["particles"] = live;
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Allocations()) / static_cast<double>(frames);
}
BENCHMARK(BM_CarParticlesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
