// The frame loop's dispatch cost: 10,000 components that update every frame.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/testing/alloc_counter.h"

namespace {

// Overrides both per-frame hooks, so one object costs two virtual calls a frame. The Idle beside
// it overrides nothing, and any cost it does have shows up in the Spinner's figure.
class Spinner : public Engine::Component {
public:
    float angle = 0.0f;
    void Update() override { angle += Engine::Time::DeltaTime(); }
    void LateUpdate() override { angle *= 0.999f; }
};

class Idle : public Engine::Component {};

void BM_FrameLoop(benchmark::State& state) {
    Engine::Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject& o = scene.CreateObject("spinner");
        o.AddComponent<Spinner>();
        o.AddComponent<Idle>();  // components without hooks must cost nothing per frame
    }
    for (int i = 0; i < 3; ++i) scene.RunFrame(1.0f / 60.0f);  // warm-up: starts, list growth

    uint64_t allocations = 0;
    for (auto _ : state) {
        // Built anew inside the loop, so the count covers RunFrame alone and not the setup or the
        // warm-up frames.
        Engine::Testing::AllocScope scope;
        scene.RunFrame(1.0f / 60.0f);
        allocations += scope.Allocations();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // kIsRate with kInvert gives time divided by count times frames, in seconds: a 100 microsecond
    // frame over 10,000 objects gives 1e-8, which is 10 ns.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(count) * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
