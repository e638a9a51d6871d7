// A frame of the director's Update reaching 2,000 live nodes while pooled nodes are taken back
// and handed out again (destroy + unsubscribe, create + subscribe) every frame: time and heap
// allocations per frame once warm (expected 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/testing/alloc_counter.h"
#include "framework/director/startup.h"
#include "framework/entities/node.h"
#include "framework/events/events.h"

namespace {

class Ticker : public Tolvar::Entities::Node {
public:
    float distance = 0.0f;
    void Subscribe() override { Tolvar::Events::Update += {this, &Ticker::OnUpdate}; }
    void Unsubscribe() override { Tolvar::Events::Update -= {this, &Ticker::OnUpdate}; }
    void OnUpdate() { distance += 0.1f; }
};

void DirectorUpdateWithPoolChurn(benchmark::State& state) {
    const int count = 2000;
    const int churn = static_cast<int>(state.range(0));
    Engine::Scene scene;
    Tolvar::Startup::CreateSceneObjects(scene);
    std::vector<Ticker*> nodes;
    nodes.reserve(count);
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject& o = scene.CreateObject("ticker");
        scene.CreateObject("wheel", &o.GetTransform());
        Ticker& t = o.AddComponent<Ticker>();
        t.Create(true);
        t.Subscribe();
        nodes.push_back(&t);
    }
    size_t cursor = 0;
    auto frame = [&] {
        for (int i = 0; i < churn; ++i) {
            Ticker* t = nodes[(cursor + static_cast<size_t>(i)) % nodes.size()];
            t->Unsubscribe();
            t->Destroy();
        }
        scene.RunFrame(1.0f / 60.0f);
        for (int i = 0; i < churn; ++i) {
            Ticker* t = nodes[(cursor + static_cast<size_t>(i)) % nodes.size()];
            t->Create(true);
            t->Subscribe();
        }
        cursor = (cursor + static_cast<size_t>(churn)) % nodes.size();
    };
    for (int i = 0; i < 3; ++i) frame();
    const uint64_t before = Engine::Testing::AllocCounter::Count();
    for (auto _ : state) frame();
    const uint64_t allocations = Engine::Testing::AllocCounter::Count() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // The registry outlives this scene: leave no handler pointing into it.
    for (Ticker* t : nodes) t->Unsubscribe();
}
BENCHMARK(DirectorUpdateWithPoolChurn)->Arg(0)->Arg(20)->Arg(200);

}  // namespace
