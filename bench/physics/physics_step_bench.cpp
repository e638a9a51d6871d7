// One physics step of a level-like scene: time per step, heap blocks per warm step (ours and
// Bullet's), and a check that two runs with the same inputs end in the same state.
#include <benchmark/benchmark.h>

#include "engine/testing/alloc_counter.h"
#include "level_scene.h"

namespace {

using PhysicsBench::LevelScene;

void BM_LevelPhysicsStep(benchmark::State& state) {
    LevelScene level(30, 20, 2, static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) level.Frame();  // warm-up: pools, pairs and manifolds grow here
    const uint64_t ours = Engine::Testing::AllocCounter::Count();
    const uint64_t bullet = Engine::PhysicsWorld::BulletAllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        level.Frame();
        ++steps;
    }
    const double n = static_cast<double>(steps);
    state.counters["allocs_per_step"] =
        static_cast<double>(Engine::Testing::AllocCounter::Count() - ours) / n;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(Engine::PhysicsWorld::BulletAllocationCount() - bullet) / n;
    state.counters["bodies"] = level.world->BodyCount();
    state.counters["colliders"] = level.world->ColliderCount();
}
// 1500 steps: 30 s of driving, about the length of the track; without and with 400 static
// scenery colliders (which should cost next to nothing once placed).
BENCHMARK(BM_LevelPhysicsStep)
    ->Arg(0)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500)
    ->Repetitions(3);

// Same scene, same inputs, same numbers: fails the run when two builds of the level diverge.
void BM_LevelDeterminism(benchmark::State& state) {
    for (auto _ : state) {
        LevelScene a(30, 20, 2), b(30, 20, 2);
        for (int i = 0; i < 300; ++i) {
            a.Frame();
            b.Frame();
        }
        if (a.Snapshot() != b.Snapshot())
            state.SkipWithError("two identical runs diverged");
    }
}
BENCHMARK(BM_LevelDeterminism)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
