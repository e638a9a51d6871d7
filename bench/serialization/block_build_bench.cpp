// Building and releasing a 60-element block from warm pools, against building the same hierarchy
// from scratch (new objects, new components, the same stored values written, then destroyed).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/physics/physics_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"
#include "framework/managers/pools_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serialized_block_data.h"

namespace {
namespace fs = std::filesystem;
using namespace Tolvar;

// Ten groups of one group object and five children each: 10 * (1 + 5) = 60. The block's root
// element is not counted here.
constexpr int kElements = 60;

// Prepares JSON text to be placed inside a JSON string: {"x":1} becomes {\"x\":1}. Control
// characters pass through as they are, so the input must hold none.
std::string Escape(const std::string& json) {
    std::string out;
    for (char c : json) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Kinds in bit order: Transform 0, MeshFilter 1, MeshRenderer 2, BoxCollider 3.
std::string MaskText(uint8_t bits) {
    // One character carries the whole mask: bits 0x7 give code point 0x107. The offset also keeps
    // small masks such as 0x1 out of the ASCII control characters, which a JSON string may not
    // hold raw.
    return Tolvar::MaskText::FromCodePoints({0x100u + bits});
}

struct Fixture {
    fs::path root = fs::temp_directory_path() / ("tolvar-block-bench-" + std::to_string(::getpid()));
    Engine::Scene scene;
    std::unique_ptr<SerializedBlockData> data;

    Fixture() {
        // The kinds are registered before the prefab and the configuration that refer to them by
        // name are put to use.
        Engine::RegisterPhysicsKinds();
        Engine::RegisterRenderKinds();
        Engine::ComponentKinds::Register<PoolableBlock>();
        scene.EmplaceSystem<Engine::PhysicsWorld>(scene);
        fs::remove_all(root);
        Write("Prefabs/block.prefab", R"({"name": "block", "active": false, "components": [
            {"kind": "Tolvar.PoolableBlock"}, {"kind": "Engine.MeshFilter"}, {"kind": "Engine.MeshRenderer"}]})");
        // The bench block takes 11 elements with mask 0x1 (the root and ten groups), 40 with 0x7
        // and 10 with 0xF. Keep these masks in step with the ones passed to Element below.
        Write(
            "Settings/config.serialization.json",
            R"({"serializationTypes": ["Engine.Transform", "Engine.MeshFilter", "Engine.MeshRenderer", "Engine.BoxCollider"],
                  "componentMasksData": [{"mask": ")" +
                MaskText(0x1) + R"(", "startElementsCount": 4},
                                         {"mask": ")" +
                MaskText(0x7) + R"(", "startElementsCount": 80},
                                         {"mask": ")" +
                MaskText(0xF) + R"(", "startElementsCount": 20}]})");
        // The root is set once both files exist, and the two managers are initialized only after
        // that.
        Engine::Resources::SetRoot(root.string());
        MaskedPoolsManager::Initialize();
        ComponentControllersManager::Initialize();

        // A root, 10 groups under it, each with 4 meshes and one crate with a collider.
        std::string masks = Element({-1}, 0x1, "block root", "");
        for (int g = 0; g < 10; ++g) {
            // A group has the path {g} and the elements under it {g, k}, so {2, 4} is the crate of
            // group 2. Each group is listed ahead of its own five elements.
            masks += "," + Element({g}, 0x1, "group" + std::to_string(g), "");
            for (int k = 0; k < 5; ++k) {
                // The fifth child is the crate: it has the collider bit as well, and the extra
                // JSON gives that collider its size.
                const bool crate = k == 4;
                masks +=
                    "," +
                    Element(
                        {g, k}, crate ? 0xF : 0x7, (crate ? "crate" : "piece") + std::to_string(k),
                        crate
                            ? R"(,{"componentName":"BoxCollider","fullComponentName":"Engine.BoxCollider","serializedJson":"{\"size\":{\"x\":1,\"y\":1,\"z\":1}}"})"
                            : "");
            }
        }
        data = SerializedBlockData::FromJson(
            R"({"size":{"x":6,"y":1,"z":10,"w":10},"maskElementsData":[)" + masks + "]}", "bench block");
        data->Initialize();
    }
    ~Fixture() {
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // Builds one entry of maskElementsData. The transform's JSON is stored as a string within the
    // JSON, so it is escaped after the name is put in. The extra text is pasted in raw, so it must
    // begin with a comma and have its own nested JSON escaped already.
    static std::string Element(std::vector<int> path, uint8_t bits, const std::string& name,
                               const std::string& extra) {
        std::string p;
        for (size_t i = 0; i < path.size(); ++i) p += (i ? "," : "") + std::to_string(path[i]);
        const std::string transform =
            Escape(R"({"localPosition":{"x":1,"y":0,"z":2},"name":")" + name + R"(","isEnabled":true})");
        return R"({"pathToRootTransform":[)" + p + R"(],"componentsMaskStr":")" + MaskText(bits) +
               R"(","componentsInfo":[{"componentName":"Transform","fullComponentName":"Engine.Transform","serializedJson":")" +
               transform + R"("})" + extra + "]}";
    }
};

// One fixture for the process: the pools and the configuration are process-wide.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_BuildFromWarmPools(benchmark::State& state) {
    Fixture& f = Shared();
    // Three untimed rounds of build and release, so the first-use cost of the pools stays out of
    // both the time and the allocation count.
    for (int i = 0; i < 3; ++i) PoolableBlock::Create(*f.data)->Destroy();  // warm-up
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The scope covers Create and Destroy together, so allocations made on release count
        // towards the build as well.
        Engine::Testing::AllocScope scope;
        PoolableBlock* block = PoolableBlock::Create({0, 0, 10}, *f.data);
        benchmark::DoNotOptimize(block);
        block->Destroy();
        allocations += scope.Allocations();
    }
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Reports 61: the 60 elements and the block's root element.
    state.counters["elements"] = kElements + 1;
}
BENCHMARK(BM_BuildFromWarmPools)->Unit(benchmark::kMicrosecond);

void BM_BuildFromScratch(benchmark::State& state) {
    Fixture& f = Shared();
    uint64_t allocations = 0;
    for (auto _ : state) {
        Engine::Testing::AllocScope scope;
        // The same objects and values, made new each time.
        Engine::SceneObject& root = f.scene.CreateObject("block");
        std::vector<Engine::SceneObject*> built;
        for (const auto& element : f.data->maskElementsData) {
            Engine::Transform* parent = &root.GetTransform();
            const auto& path = element->pathToRootTransform;
            if (!(path.size() == 1 && path[0] == -1))
                for (size_t i = 0; i + 1 < path.size() + 1 && i < path.size(); ++i)
                    if (i + 1 < path.size())
                        parent = parent->GetChild(path[i]);
            Engine::SceneObject& o = f.scene.CreateObject("element", parent);
            const ComponentsMask mask(element->componentsMaskStr);
            // A new object already has its Transform, which is also bit 0 of every mask here. The
            // test keeps it from being added a second time.
            for (const auto* kind : mask.GetContainedTypes())
                if (!o.GetComponent(*kind))
                    o.AddComponent(*kind);
            // Values are applied after all kinds of the mask are in place. The result of
            // GetComponent is dereferenced directly, so a kind named in componentsInfo must also
            // be in the element's mask, as BoxCollider is in 0xF.
            for (const ComponentData& c : element->componentsInfo)
                c.Deserialize(*o.GetComponent(*Engine::ComponentKinds::Find(c.fullComponentName)), &root);
            built.push_back(&o);
        }
        // Destroyed within the iteration, so teardown is part of the measurement and the scene
        // does not grow from one pass to the next.
        f.scene.DestroyImmediate(root);
        allocations += scope.Allocations();
    }
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildFromScratch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
