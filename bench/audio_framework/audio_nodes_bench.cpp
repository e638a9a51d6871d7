// Bursts of one-shot sounds through the Sound service: N plays (half of them positioned), then
// frames until every node is back in its pool. Time per round and heap allocations per round
// once warm (expected 0).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"
#include "engine/tween/tweens.h"
#include "framework/audio/audio_nodes.h"
#include "framework/audio/sound.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"

namespace {

namespace fs = std::filesystem;

// Writes a prefab with an audio source and one component of the given kind. The kind goes into the
// JSON unescaped, so it must not contain quotes or backslashes.
void WriteTemplate(const fs::path& file, const char* kind) {
    std::ofstream(file) << R"({"name": "audio", "active": false, "components": [)"
                        << R"({"kind": "AudioSource", "values": {"playOnAwake": false}}, {"kind": ")" << kind
                        << R"("}]})";
}

void SoundBurst(benchmark::State& state) {
    // The process id keeps runs going on at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("tolvar-audio-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "Prefabs" / "Audio");
    fs::create_directories(root / "Audio");
    WriteTemplate(root / "Prefabs/Audio/sound.prefab", "Tolvar.Audio.Entities.Sound");
    WriteTemplate(root / "Prefabs/Audio/sound.spatial.prefab", "Tolvar.Audio.Entities.SoundSpatial");
    const Engine::AudioClip clip(8000, 1, std::vector<int16_t>(800));  // 0.1 s
    const std::vector<uint8_t> wav = Engine::EncodeWav(clip);
    std::ofstream(root / "Audio/blip.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // The prefabs and the clip are looked up under this root, so it is set before the service
    // starts.
    Engine::Resources::SetRoot(root.string());

    Engine::Scene scene;
    scene.EmplaceSystem<Engine::TweenSystem>();
    scene.EmplaceSystem<Engine::AudioSystem>();
    Tolvar::Sound::Initialize();
    Tolvar::Audio::Reference flat, spatial;
    flat.clipPath = spatial.clipPath = "Audio/blip";
    spatial.spatial = true;

    const int count = static_cast<int>(state.range(0));
    const auto round = [&] {
        // Odd indices are positioned: a count of 20 plays ten of each kind.
        for (int i = 0; i < count; ++i) Tolvar::Sound::Play(i % 2 ? spatial : flat);
        // Four frames of 0.05 s make 0.2 s, twice the clip's length, so the sounds can end and
        // their nodes return before the next round.
        for (int f = 0; f < 4; ++f) scene.RunFrame(0.05f);
    };
    // Two untimed rounds let pools and buffers grow, so the loop below measures the warm state.
    round();
    round();

    uint64_t allocations = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        // A fresh scope for each round counts that round's allocations; the sum is divided by the
        // rounds afterwards.
        const Engine::Testing::AllocScope scope;
        round();
        allocations += scope.Allocations();
        ++rounds;
    }
    state.counters["allocs_per_round"] = static_cast<double>(allocations) / static_cast<double>(rounds);
    // Read before the resets below, which would discard the pool being reported.
    state.counters["handed_out_after"] =
        Tolvar::Managers::PoolsManager::GetPool(typeid(Tolvar::Audio::Entities::Sound)).count;
    state.SetItemsProcessed(state.iterations() * count);
    // The function runs several times; pools must not outlive this run's scene.
    Tolvar::Sound::ResetForTests();
    Tolvar::Managers::PoolsManager::ResetForTests();
    Tolvar::Managers::PrefabsManager::ResetForTests();
    Engine::Tweens::Reset();
    Engine::Resources::Reset();
    // The folder is removed last, after the resource store has let go of its root.
    fs::remove_all(root);
}

}  // namespace

BENCHMARK(SoundBurst)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
