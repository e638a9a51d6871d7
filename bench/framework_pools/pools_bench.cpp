// Pool hand-out and take-back of 1,000 nodes built from a template: time per round (1,000
// Create() then 1,000 Destroy() and one frame), and heap allocations per round once warm
// (expected 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"

namespace {

// Combines a Node with IPoolable so that GetPool<Pellet>() can serve it; the prefab written below
// supplies its single child, "mesh".
class Pellet : public Tolvar::Entities::Node, public Tolvar::IPoolable {
public:
    // Equals the Arg(1000) at the bottom, so one round takes out as many nodes as the pool is told
    // to start with.
    int GetPoolStartElementsCount() override { return 1000; }
};

void PoolHandOutAndTakeBack(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two benchmark processes running at once from sharing, and
    // at the end deleting, the same folder.
    const fs::path root = fs::temp_directory_path() / ("tolvar-pools-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "Prefabs");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // prefab before the resource root is set to its folder.
    std::ofstream(root / "Prefabs/pellet.prefab")
        << R"({"name": "pellet", "active": false, "components": [{"kind": "Pellet"}], "children": [{"name": "mesh"}]})";
    Engine::ComponentKinds::Register<Pellet>("Bench.Pellet");
    Engine::Resources::SetRoot(root.string());

    Engine::Scene scene;
    Tolvar::Pool& pool = Tolvar::Managers::PoolsManager::GetPool<Pellet>();
    const int count = static_cast<int>(state.range(0));
    std::vector<Tolvar::Entities::Node*> out;
    // Reserved once, and clear() keeps the capacity, so the push_back calls in a round never add
    // an allocation of their own to the count.
    out.reserve(static_cast<size_t>(count));
    const auto round = [&] {
        for (int i = 0; i < count; ++i) out.push_back(pool.Create());
        // Nodes go back in reverse order of hand-out, the last one created being destroyed first.
        for (auto it = out.rbegin(); it != out.rend(); ++it) (*it)->Destroy();
        out.clear();
        scene.RunFrame(0.016f);
    };
    round();
    round();

    uint64_t allocations = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        // A fresh scope for each iteration limits the count to what round() allocates.
        const Engine::Testing::AllocScope scope;
        round();
        allocations += scope.Allocations();
        ++rounds;
    }
    state.counters["allocs_per_round"] = static_cast<double>(allocations) / static_cast<double>(rounds);
    state.counters["capacity"] = pool.capacity;
    // One item is a Create() and Destroy() pair, so the reported rate is pairs per second, with
    // the frame's cost spread over them.
    state.SetItemsProcessed(state.iterations() * count);
    // The function runs several times; pools must not outlive this run's scene.
    Tolvar::Managers::PoolsManager::ResetForTests();
    Tolvar::Managers::PrefabsManager::ResetForTests();
    Engine::Resources::Reset();
    fs::remove_all(root);
}

}  // namespace

BENCHMARK(PoolHandOutAndTakeBack)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
