// The frame cost of the busiest screen: the store, with its showroom (the show car on its stand
// and the upgrade particles) and the tiles of the owned cars drawn by the models renderer, over
// the booted game and the shipped content, offscreen on the machine's GL (llvmpipe here). For
// comparison the menu over the level. Reports draw calls, triangles and allocations per frame;
// time per frame is the benchmark's (update and drawing, the GPU waited for at the end).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/alloc_counter.h"
#include "engine/ui/ui_system.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/desktop_bindings.h"
#include "game/boot/boot.h"
#include "game/managers/states_manager.h"

namespace {

namespace fs = std::filesystem;
using Tolvar::Application::Managers::StatesManager;

constexpr int width = 540, height = 960;

// One booted game for the whole program: the game boots once per process.
struct Game {
    Engine::Platform platform;
    Engine::RenderSystem renderer;
    std::unique_ptr<Engine::EngineShutdownGuard> shutdown;
    std::unique_ptr<Engine::Scene> scene;
    fs::path prefs;

    Game() {
        Engine::Resources::SetRoot(TOLVAR_RESOURCES_DIR);
        prefs = fs::temp_directory_path() / ("tolvar-bench-store-" + std::to_string(::getpid()));
        fs::remove(prefs);
        Engine::Prefs::Open(prefs.string());
        // Four owned cars (two pages of tiles would need more), an upgraded show car, coins.
        Tolvar::Managers::StorageManager::SetString("unlockedCarIndexes", "[0, 3, 1, 5]");
        Tolvar::Managers::StorageManager::SetInt("currentCarDataIndex", 3);
        Tolvar::Managers::StorageManager::SetInt("wheels3", 2);
        Tolvar::Managers::StorageManager::SetInt("currency", 5000);
        Engine::PlatformOptions o;
        o.width = width;
        o.height = height;
        if (!platform.Create(o, Engine::PlatformMode::Offscreen))
            std::abort();
        Engine::RegisterEngineModules();
        if (!renderer.Initialize(true))
            std::abort();
        shutdown = std::make_unique<Engine::EngineShutdownGuard>();
        scene = std::make_unique<Engine::Scene>();
        Engine::AddEngineSystems(*scene);
        Tolvar::Desktop::Options quiet;
        quiet.adverts = false;
        Tolvar::Desktop::Configure(quiet);
        Tolvar::Application::Boot(*scene);
        // Through the loading screen to the menu.
        for (int i = 0; i < 60 * 12 && StatesManager::currentState != StatesManager::State::Menu; ++i)
            Frame();
    }
    void Frame() {
        scene->RunFrame(1.0f / 60);
        renderer.RenderFrame(*scene, &scene->FindSystem<Engine::UiSystem>()->DrawList(), width, height);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void Measure(benchmark::State& state, StatesManager::State screen) {
    Game& game = TheGame();
    if (StatesManager::currentState != screen)
        StatesManager::ChangeState(screen);
    for (int i = 0; i < 90; ++i) game.Frame();  // shown, grown in, warm
    Engine::Testing::AllocScope allocations;
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    const uint64_t allocated = allocations.Allocations();
    Engine::Texture sync;
    game.renderer.CaptureFrame(sync);  // waits for the GPU so the frame time is honest
    state.counters["drawCalls"] = game.renderer.Stats().drawCalls;
    state.counters["shadowDrawCalls"] = game.renderer.Stats().shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(game.renderer.Stats().triangles);
    state.counters["uiVertices"] =
        static_cast<double>(game.scene->FindSystem<Engine::UiSystem>()->DrawList().vertices.size());
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocated) / frames : 0;
}

void StoreFrame(benchmark::State& state) {
    Measure(state, StatesManager::State::Store);
}
BENCHMARK(StoreFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void MenuFrame(benchmark::State& state) {
    Measure(state, StatesManager::State::Menu);
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
