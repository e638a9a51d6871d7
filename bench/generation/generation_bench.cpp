// Steady laying along a long level with the game's own generator over the shipped blocks: the
// track laid ahead of the car and released behind it, block after block.
//  - LayOneBlockAheadReleaseOneBehind: the car moved on by one block per iteration (as the car
//    raises it: its ground block changes), then the generator's frame step (lay, release).
//  - SteadyDrivingFrame: whole frames of the game with the temporary runner driving the level
//    (physics, director, generator, rocks, level progress).
// Counters: allocations per iteration once warm (target 0), blocks laid per iteration.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/alloc_counter.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/services/desktop_bindings.h"
#include "game/boot/boot.h"
#include "bench/generation/track_runner.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/generation/blocks_controller.h"
#include "game/generation/generators.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"
#include "game/managers/generation_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

namespace {

namespace fs = std::filesystem;
using namespace Tolvar::Application;
namespace Bench = Tolvar::Bench;
using Engine::Vector3;
using Tolvar::PoolableBlock;
using Tolvar::SerializedBlockData;

struct Rider : Managers::TrackRider {
    Vector3 position;
    Generation::BlockInfo* ground = nullptr;
    Generation::BlockInfo* previous = nullptr;
    Vector3 GetPosition() const override { return position; }
    Vector3 GetCarPosition() const override { return position; }
    Generation::BlockInfo* GetCurrentGroundElement() const override { return ground; }
    Generation::BlockInfo* GetPreviousGroundElement() const override { return previous; }
};

SerializedBlockData* Find(const char* set, const std::string& path) {
    for (SerializedBlockData* d : Managers::DataManager::GetData(set))
        if (d->Path() == path)
            return d;
    return nullptr;
}

struct World {
    const Engine::EngineShutdownGuard shutdown;
    fs::path prefs = fs::temp_directory_path() / ("tolvar-generation-bench-" + std::to_string(::getpid()));
    Engine::Scene scene;
    Generation::LevelData level;
    Rider rider;

    World() {
        Engine::RegisterEngineModules();
        Engine::Resources::SetRoot(TOLVAR_RESOURCES);
        fs::remove(prefs);
        Engine::Prefs::Open(prefs.string());
        Tolvar::Desktop::Configure({false, ""});
        Engine::AddEngineSystems(scene);
        Boot(scene);
        // A long level of the shipped blocks: straights and turns that keep to one heading.
        const std::string base = "Data/Blocks/Base/Block.";
        SerializedBlockData* s = Find("blocks.base", base + "2");
        SerializedBlockData* l = Find("blocks.base", base + "4");
        SerializedBlockData* r = Find("blocks.base", base + "5");
        SerializedBlockData* k = Find("blocks.base", base + "6");
        level.data.push_back(Find("blocks.start", "Data/Blocks/Start/Start"));
        for (int i = 0; i < 250; ++i)
            for (SerializedBlockData* b : {s, r, s, l, k}) level.data.push_back(b);
        level.data.push_back(Find("blocks.finish", "Data/Blocks/Finish/Finish"));
        level.scheme = "Schemes/Game/meadow";
        level.SetPath("Levels/bench");
    }
    ~World() {
        Managers::PlayerManager::trackRider = nullptr;
        Engine::Prefs::Reset();
        fs::remove(prefs);
    }
    // The level from its start, laid as at a reset, in the Game state.
    void Start() {
        Managers::LevelsManager::OnReset();  // the progress of the last run goes
        level.Prepare();
        level.CalculateDistance(true);
        Managers::DataManager::currentLevelData = &level;
        Managers::StatesManager::ChangeState(Managers::StatesManager::State::Game, true);
        Managers::GenerationManager::OnPostReset();
    }
    static std::vector<PoolableBlock*>& Laid() {
        return Managers::GenerationManager::blocks().blocksGenerator().elements;
    }
    // The car onto block `index` (laid ahead of it), as the car reports a new ground block.
    bool Enter(int index) {
        for (PoolableBlock* b : Laid()) {
            auto* info = b->Object().GetComponentInChildren<Generation::BlockInfo>(true);
            if (info && info->blockIndex == index) {
                rider.previous = rider.ground;
                rider.ground = info;
                rider.position = info->playerNavigationPoints.back()->Position();
                Events::PlayerChangedCurrentBlock.Call();
                return true;
            }
        }
        return false;
    }
};

World& Shared() {
    static World world;
    return world;
}

void BM_LayOneBlockAheadReleaseOneBehind(benchmark::State& state) {
    World& w = Shared();
    Managers::PlayerManager::trackRider = &w.rider;
    const int last = static_cast<int>(w.level.data.size()) - 40;
    auto restart = [&] {
        w.rider = {};
        w.Start();
    };
    restart();
    int next = 1;
    for (int i = 0; i < 60; ++i) {  // warm-up: the pools reach their working size
        w.Enter(next++);
        Managers::GenerationManager::OnUpdate();
    }
    uint64_t allocations = 0;
    int64_t laidBlocks = 0;
    for (auto _ : state) {
        if (next >= last) {
            state.PauseTiming();
            restart();
            next = 1;
            state.ResumeTiming();
        }
        const int before = Managers::GenerationManager::blocks().currentBlockIndex;
        Engine::Testing::AllocScope scope;
        w.Enter(next++);
        Managers::GenerationManager::OnUpdate();
        allocations += scope.Allocations();
        laidBlocks += Managers::GenerationManager::blocks().currentBlockIndex - before;
    }
    state.counters["allocs_per_block"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["laid_per_iteration"] =
        static_cast<double>(laidBlocks) / static_cast<double>(state.iterations());
    state.counters["alive"] = static_cast<double>(World::Laid().size());
}
BENCHMARK(BM_LayOneBlockAheadReleaseOneBehind)->Unit(benchmark::kMicrosecond);

void BM_SteadyDrivingFrame(benchmark::State& state) {
    World& w = Shared();
    Managers::PlayerManager::trackRider = Bench::TrackRunner::Spawn();
    w.Start();
    for (int i = 0; i < 600; ++i) w.scene.RunFrame(1.0f / 60);  // warm-up: ten seconds of driving
    uint64_t allocations = 0;
    int64_t laidBlocks = 0;
    for (auto _ : state) {
        if (Bench::TrackRunner::instance()->AtTheEnd()) {
            state.PauseTiming();
            Managers::PlayerManager::trackRider = Bench::TrackRunner::Spawn();
            w.Start();
            state.ResumeTiming();
        }
        const int before = Managers::GenerationManager::blocks().currentBlockIndex;
        Engine::Testing::AllocScope scope;
        w.scene.RunFrame(1.0f / 60);
        allocations += scope.Allocations();
        laidBlocks += Managers::GenerationManager::blocks().currentBlockIndex - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["laid_per_frame"] =
        static_cast<double>(laidBlocks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyDrivingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
