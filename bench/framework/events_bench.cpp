// Update dispatch to 2,000 subscribed entities while some leave and join every frame (as pooled
// entities do): time per frame, and heap allocations per frame once warm (expected 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/alloc_counter.h"
#include "framework/events/events.h"

namespace {

struct Subscriber {
    float value = 0.0f;
    void OnUpdate() { value += 1.0f; }
};

void UpdateDispatchWithChurn(benchmark::State& state) {
    const int count = 2000;
    const int churn = static_cast<int>(state.range(0));
    std::vector<Subscriber> entities(static_cast<size_t>(count));
    auto& update = Tolvar::Events::Update;
    for (auto& e : entities) update += {&e, &Subscriber::OnUpdate};
    // Warm-up: one frame of churn sizes everything.
    size_t cursor = 0;
    auto frame = [&] {
        for (int i = 0; i < churn; ++i) {
            Subscriber& e = entities[(cursor + static_cast<size_t>(i)) % entities.size()];
            update -= {&e, &Subscriber::OnUpdate};
        }
        update.Call();
        for (int i = 0; i < churn; ++i) {
            Subscriber& e = entities[(cursor + static_cast<size_t>(i)) % entities.size()];
            update += {&e, &Subscriber::OnUpdate};
        }
        cursor = (cursor + static_cast<size_t>(churn)) % entities.size();
    };
    frame();
    const uint64_t before = Engine::Testing::AllocCounter::Count();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(entities[0].value);
    }
    const uint64_t allocations = Engine::Testing::AllocCounter::Count() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["subscribers"] = static_cast<double>(update.SubscriberCount());
    for (auto& e : entities) update -= {&e, &Subscriber::OnUpdate};
}
BENCHMARK(UpdateDispatchWithChurn)->Arg(0)->Arg(20)->Arg(200);

}  // namespace
