// Cost of the store's hot questions: a cached Load, a folder listing, and a cold glb load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/mesh.h"
#include "engine/resources/glb.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A tree of 400 text files in 20 folders and one .glb of 20 meshes.
struct Tree {
    fs::path root = fs::temp_directory_path() / ("tolvar_bench_res_" + std::to_string(getpid()));
    // Writes the whole tree before SetRoot, so the store is pointed at finished files. Whatever an
    // earlier process with the same id left behind is removed first.
    Tree() {
        fs::remove_all(root);
        for (int f = 0; f < 20; ++f)
            for (int i = 0; i < 20; ++i) {
                const fs::path file =
                    root / "Data" / ("folder" + std::to_string(f)) / ("item" + std::to_string(i) + ".json");
                fs::create_directories(file.parent_path());
                std::ofstream(file) << "{\"value\": " << i << "}";
            }
        std::vector<Mesh> meshes(20);
        std::vector<const Mesh*> pointers;
        for (int m = 0; m < 20; ++m) {
            Mesh& mesh = meshes[m];
            mesh.SetName("Block" + std::to_string(m));
            for (int v = 0; v < 200; ++v) mesh.vertices.push_back({float(v), float(v % 7), float(m)});
            auto& indices = mesh.subMeshes.emplace_back();
            // Overlapping triangles (0,1,2), (1,2,3) up to (197,198,199): 198 triangles, 594
            // indices per mesh.
            for (uint32_t v = 0; v + 2 < 200; ++v) indices.insert(indices.end(), {v, v + 1, v + 2});
            mesh.RecalculateNormals();
            // These pointers stay valid because the vector was created with all 20 meshes and
            // doesn't grow.
            pointers.push_back(&mesh);
        }
        const std::vector<uint8_t> glb = EncodeGlb(pointers);
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the store can read it.
        std::ofstream(root / "blocks.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));
        Resources::SetRoot(root.string());
    }
    ~Tree() {
        Resources::Reset();
        fs::remove_all(root);
    }
};

// Built on the first call and shared by the benchmarks below. Each calls it before its loop, so
// building the tree is not timed.
Tree& SharedTree() {
    static Tree tree;
    return tree;
}

void BM_LoadCached(benchmark::State& state) {
    SharedTree();
    // Loaded once ahead of the loop, so the timed loads find the asset already held.
    Resources::Load<TextAsset>("Data/folder7/item3");
    for (auto _ : state) benchmark::DoNotOptimize(Resources::Load<TextAsset>("Data/folder7/item3"));
}
BENCHMARK(BM_LoadCached);

void BM_LoadPartCached(benchmark::State& state) {
    SharedTree();
    // The part after the percent sign is a mesh name given in the Tree constructor, here the sixth
    // mesh of blocks.glb.
    Resources::Load<Mesh>("blocks%Block5");
    for (auto _ : state) benchmark::DoNotOptimize(Resources::Load<Mesh>("blocks%Block5"));
}
BENCHMARK(BM_LoadPartCached);

void BM_ListFolder(benchmark::State& state) {
    SharedTree();
    for (auto _ : state) benchmark::DoNotOptimize(Resources::ListFolder("Data/folder3"));
}
BENCHMARK(BM_ListFolder);

void BM_LoadAllCold(benchmark::State& state) {
    SharedTree();
    for (auto _ : state) {
        // Unloading is inside the timed loop, so its cost is part of the figure along with loading
        // the 400 text files again.
        Resources::UnloadAll();
        benchmark::DoNotOptimize(Resources::LoadAll<TextAsset>("Data"));
    }
}
BENCHMARK(BM_LoadAllCold)->Unit(benchmark::kMillisecond);

void BM_GlbCold(benchmark::State& state) {
    SharedTree();
    for (auto _ : state) {
        Resources::UnloadAll();
        benchmark::DoNotOptimize(Resources::Load<Mesh>("blocks"));
    }
}
BENCHMARK(BM_GlbCold)->Unit(benchmark::kMillisecond);

}  // namespace
