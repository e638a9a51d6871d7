// 500 concurrent tweens (plain, in sequences, looping) advanced one frame per iteration.
// Reports the frame time and the heap allocations per frame (expected: 0 once built).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/alloc_counter.h"
#include "engine/tween/tweens.h"

using namespace Engine;

namespace {

// The tweens' getters and setters hold raw pointers into these vectors, so neither may reallocate
// or go away while a tween still runs.
struct Props {
    std::vector<float> values;
    std::vector<Vector3> positions;
};

void Build(Props& props, int count) {
    // With an unchanged count, assign reuses the storage, so a repeated Build adds no allocation
    // here and the element addresses stay the same.
    props.values.assign(count, 0.0f);
    props.positions.assign(count, Vector3{});
    const Ease eases[] = {Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutElastic, Ease::OutBounce};
    // A third plain looping tweens, a third vector tweens, a third inside two-step sequences.
    int i = 0;
    for (; i < count / 3; ++i) {
        float* v = &props.values[i];
        // Durations run from 0.5 to 1.1 seconds in seven steps, which keeps the loops from all
        // turning on the same frame.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + (i % 7) * 0.1f)
            .SetEase(eases[i % 5])
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (; i < 2 * count / 3; ++i) {
        Vector3* p = &props.positions[i];
        Tweens::To([p] { return *p; }, [p](Vector3 x) { *p = x; }, Vector3(1, 2, 3), 0.7f)
            .SetEase(eases[i % 5])
            .SetLoops(-1, LoopType::Restart);
    }
    // Each sequence uses two neighbouring values. For a count of 500 the pairs run from 333 and
    // 334 to 497 and 498, which makes 83 sequences; the i + 1 test keeps b within the vector.
    for (; i + 1 < count; i += 2) {
        float* a = &props.values[i];
        float* b = &props.values[i + 1];
        Sequence s = Tweens::CreateSequence();
        s.Append(Tweens::To([a] { return *a; }, [a](float x) { *a = x; }, 1.0f, 0.3f))
            .AppendInterval(0.1f)
            .Append(Tweens::To([b] { return *b; }, [b](float x) { *b = x; }, 1.0f, 0.3f).SetEase(Ease::OutCubic))
            .AppendCallback([] {})
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_Update500Tweens(benchmark::State& state) {
    Tweens::Reset();
    Tweens::SetCapacity(500, 100);
    Props props;
    Build(props, 500);
    for (int i = 0; i < 10; ++i) Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);  // warm-up
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        Testing::AllocScope scope;
        Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
        allocations += scope.Allocations();
        ++frames;
        benchmark::DoNotOptimize(props.values.data());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tweens"] = Tweens::ActiveCount();
    // Drops the tweens before props is destroyed, since they point into it.
    Tweens::Reset();
}
BENCHMARK(BM_Update500Tweens);

// Building the same 500 tweens again after warm-up: pooled, so also allocation-free.
void BM_Build500Tweens(benchmark::State& state) {
    Tweens::Reset();
    Tweens::SetCapacity(500, 100);
    Props props;
    // An untimed build, then a kill and an update of zero length, bring the tweens to the same
    // state that each timed build starts from.
    Build(props, 500);
    Tweens::KillAll();
    Tweens::Update(0.0f, 0.0f);
    uint64_t allocations = 0;
    int64_t builds = 0;
    for (auto _ : state) {
        Testing::AllocScope scope;
        Build(props, 500);
        // Read before the teardown, so what KillAll and Update allocate is not counted; the pause
        // keeps them out of the time too.
        allocations += scope.Allocations();
        ++builds;
        state.PauseTiming();
        // The next Build writes to the same props, so the old tweens must not live on beside the
        // new ones.
        Tweens::KillAll();
        Tweens::Update(0.0f, 0.0f);
        state.ResumeTiming();
    }
    state.counters["allocs_per_build"] = static_cast<double>(allocations) / static_cast<double>(builds);
}
BENCHMARK(BM_Build500Tweens);

}  // namespace

BENCHMARK_MAIN();
