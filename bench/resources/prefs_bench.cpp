// Cost of the preference store: reads and writes in memory, and a durable Save().
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "engine/prefs/prefs.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Leaves an open store where wheels0 to wheels99 each hold their own index. The process id in the
// file name keeps two runs at once from sharing a database.
void OpenFresh() {
    const fs::path file =
        fs::temp_directory_path() / ("tolvar_bench_prefs_" + std::to_string(getpid()) + ".sqlite");
    Prefs::Reset();
    // SQLite keeps its write-ahead log and shared memory beside the main file, so a leftover log
    // must go too. The empty suffix is the main file.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    Prefs::Open(file.string());
    for (int i = 0; i < 100; ++i) Prefs::SetInt("wheels" + std::to_string(i), i);
    // Commits the seed keys here, outside the timed loops.
    Prefs::Save();
}

void BM_GetInt(benchmark::State& state) {
    OpenFresh();
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("wheels42"));
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
    OpenFresh();
    int i = 0;
    for (auto _ : state) Prefs::SetInt("currency", ++i);
}
BENCHMARK(BM_SetInt);

// One changed key then Save(): the price of a durable commit (fsync bound).
void BM_SaveOneKey(benchmark::State& state) {
    OpenFresh();
    int i = 0;
    for (auto _ : state) {
        Prefs::SetInt("currency", ++i);
        Prefs::Save();
    }
}
BENCHMARK(BM_SaveOneKey)->Unit(benchmark::kMicrosecond);

void BM_SaveHundredKeys(benchmark::State& state) {
    OpenFresh();
    int i = 0;
    for (auto _ : state) {
        ++i;
        // In the first pass i is 1, which wheels1 already holds; from the second pass on, all 100
        // values change.
        for (int k = 0; k < 100; ++k) Prefs::SetInt("wheels" + std::to_string(k), i);
        Prefs::Save();
    }
}
BENCHMARK(BM_SaveHundredKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
