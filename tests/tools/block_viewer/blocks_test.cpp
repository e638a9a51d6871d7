// Every block description of the built resource folder goes through the real block builder and
// back into the pools; bad paths and files are named in the errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/layers.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/resources/glb.h"
#include "engine/resources/resources.h"
#include "framework/managers/pools_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serialized_block_data.h"
#include "tools/block_viewer/block_stage.h"

using namespace Tolvar;
using namespace Tolvar::Tools;
namespace fs = std::filesystem;

namespace {

// Objects waiting in each masked pool, and the block pool's hand-out state.
std::map<std::string, size_t> PoolCounts() {
    std::map<std::string, size_t> out;
    // The masks come from the loaded serialization config, so a new mask joins the comparison by
    // itself.
    for (const auto& mask : SerializationConfigManager::GetComponentsMasks())
        out[mask] = MaskedPoolsManager::GetPool(mask).Waiting();
    Pool& blocks = Managers::PoolsManager::GetPool<PoolableBlock>();
    // The index points at the last block handed out, so one more is the number out. The addition
    // comes before the cast, so an index of -1 becomes 0 instead of wrapping to a huge size. The #
    // keeps these keys apart from the mask names.
    out["#blocks out"] = static_cast<size_t>(blocks.index + 1);
    out["#blocks made"] = static_cast<size_t>(blocks.count);
    return out;
}

std::string Stem(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned.
    // Data/Blocks/Base/Block.1 gives Block.1.
    return path.substr(path.rfind('/') + 1);
}

// A small resource folder of its own, removed afterwards.
struct Fixture {
    // Named by process id, so parallel test processes do not share a folder.
    fs::path root = fs::temp_directory_path() / ("tolvar-viewer-fixture-" + std::to_string(::getpid()));
    Fixture() {
        fs::remove_all(root);
        // Every fixture folder gets its own serialization config, a minimal one with a single type
        // and no masks.
        Write("Settings/config.serialization.json",
              R"({"serializationTypes": ["Engine.Transform"], "componentMasksData": []})");
    }
    // Tests declare the fixture before the stage, so the stage is destroyed first, while the
    // folder it reads from still exists.
    ~Fixture() { fs::remove_all(root); }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        // Binary mode keeps the bytes of a model file as they are. The stream is a temporary and
        // closes at the end of the statement, so the file is complete when Write returns.
        std::ofstream(root / relative, std::ios::binary) << text;
    }
};

}  // namespace

TEST(ViewerBlocks, EveryBlockBuildsAndReleasesBackToThePools) {
    BlockStage stage(TOLVAR_RESOURCES);
    const std::vector<std::string> paths = stage.ListBlocks();
    // Has to stop the test when it fails, because front() and back() need a list that is not
    // empty.
    ASSERT_GE(paths.size(), 8u);
    EXPECT_EQ(paths.front(), "Data/Blocks/Start/Start");
    EXPECT_EQ(paths.back(), "Data/Blocks/Finish/Finish");
    const int road = Engine::Layers::NameToLayer("Road");

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // The counts are taken before the build and compared twice: they must differ while the
        // block is shown and be equal again once it is hidden. Taking them anew for each path
        // makes a leak show up under the block that caused it.
        const auto before = PoolCounts();
        stage.Show(path);
        ASSERT_NE(stage.Block(), nullptr);
        Engine::SceneObject* top = stage.Block()->Root();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->Name(), Stem(path));
        EXPECT_TRUE(top->ActiveInHierarchy());
        EXPECT_GT(stage.Block()->size.w, 0.0f);
        EXPECT_NE(PoolCounts(), before) << "the block took nothing from the pools";

        // Whatever the elements draw has its mesh and material (the road may be drawn by the
        // block's merged mesh instead, leaving only its colliders as elements).
        std::vector<Engine::MeshFilter*> filters;
        top->GetComponentsInChildren(filters);
        for (const Engine::MeshFilter* f : filters) {
            ASSERT_NE(f->sharedMesh, nullptr) << f->Object().Name() << ": mesh not loaded";
            EXPECT_NE(f->Object().GetComponent<Engine::MeshRenderer>()->SharedMaterial(), nullptr)
                << f->Object().Name();
        }
        // The description itself tells whether a merged mesh is due, so blocks without meshes to
        // combine skip these checks.
        const auto* data = Engine::Resources::Load<SerializedBlockData>(path);
        if (!data->meshesToCombine.empty()) {  // on every build, the first of a pooled copy included
            const Engine::MeshFilter* merged = stage.Block()->combinedMeshFilter;
            ASSERT_NE(merged, nullptr);
            // Compares pointers: the block draws the very mesh owned by its description, not a
            // copy.
            EXPECT_EQ(merged->sharedMesh, data->combinedStaticsMesh.get());
            EXPECT_NE(stage.Block()->combinedMeshRenderer->SharedMaterial(), nullptr)
                << "merged mesh without material";
        }
        EXPECT_GT(stage.SubjectPoints().size(), 8u) << "nothing visible";

        int roads = 0;
        std::vector<Engine::MeshCollider*> colliders;
        top->GetComponentsInChildren(colliders);
        for (const Engine::MeshCollider* c : colliders)
            if (c->Object().Layer() == road) {
                // Only colliders on the Road layer count. Each needs a mesh with triangles, as an
                // empty one would give a car nothing to stand on.
                ++roads;
                ASSERT_NE(c->SharedMesh(), nullptr) << c->Object().Name();
                EXPECT_GT(c->SharedMesh()->TriangleCount(), 0u);
            }
        EXPECT_GE(roads, 1);

        stage.Hide();
        EXPECT_EQ(stage.Block(), nullptr);
        // The number of blocks made is part of the counts, so this also fails when a build leaves
        // the block pool larger than it was.
        EXPECT_EQ(PoolCounts(), before);
    }
}

TEST(ViewerBlocks, UnknownPathsAreNamed) {
    BlockStage stage(TOLVAR_RESOURCES);
    // The folder in the path decides the message: under Data/Blocks a block description is missed,
    // under Prefabs a template, and a path in neither is refused as not being a description.
    const struct {
        const char* path;
        const char* says;
    } cases[] = {
        {"Data/Blocks/Base/Block.999", "'Data/Blocks/Base/Block.999': no such block description in"},
        {"Prefabs/nothing", "'Prefabs/nothing': no such template in"},
        {"Models/road", "'Models/road': not a block description"},
    };
    for (const auto& c : cases) {
        try {
            stage.Show(c.path);
            ADD_FAILURE() << c.path << " was shown";
        } catch (const ViewerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // A failed Show must leave no block behind. The same stage serves all cases and the good
        // path after them, so an error must not spoil it for later use.
        EXPECT_EQ(stage.Block(), nullptr);
    }
    // A file name with its extension is the same description.
    stage.Show("Data/Blocks/Base/Block.1.json");
    // Only the .json ending is dropped; the .1 belongs to the name and stays.
    EXPECT_EQ(stage.Subject(), "Data/Blocks/Base/Block.1");
}

TEST(ViewerBlocks, MalformedDescriptionIsNamedInTheRealFolder) {
    Fixture fixture;
    // Valid JSON with a size but no maskElementsData, so the failure comes from reading the
    // description and not from parsing the text.
    fixture.Write("Data/Blocks/Bad/Broken.json", R"({"size": {"x": 1}})");
    BlockStage stage(fixture.root);
    // The fixture has no block template, so the stage works on a mirror of it. Without a mirror
    // the path check below would prove nothing.
    ASSERT_TRUE(stage.Resources().Mirrored());
    try {
        stage.Show("Data/Blocks/Bad/Broken");
        FAIL() << "a description without maskElementsData was shown";
    } catch (const ViewerError& e) {
        const std::string message = e.what();
        // The message must give the path in the folder the user edits, not the one in the
        // temporary mirror.
        EXPECT_NE(message.find((fixture.root / "Data/Blocks/Bad/Broken.json").string()), std::string::npos)
            << message;
        EXPECT_NE(message.find("maskElementsData"), std::string::npos) << message;
    }
}

TEST(ViewerBlocks, TemplatesAreShownToo) {
    Fixture fixture;
    Engine::Mesh crate;
    // The name is set before encoding because the prefab finds the mesh by it: in
    // Models/fixture%Crate the part after the percent sign is the mesh inside the file.
    crate.SetName("Crate");
    Engine::Primitives::Box(crate, {1.5f, 1.5f, 1.5f});
    const std::vector<uint8_t> glb = Engine::EncodeGlb({&crate});
    // Built from a pair of iterators, so zero bytes in the model do not cut the string short.
    fixture.Write("Models/fixture.glb", std::string(glb.begin(), glb.end()));
    fixture.Write("Materials/Crate.json", R"({"shader": "Lit", "colors": {"_BaseColor": "#E8A33C"}})");
    fixture.Write("Prefabs/crate.prefab",
                  R"({"name": "crate", "position": {"x": 0, "y": 2, "z": 0}, "components": [
        {"kind": "Engine.MeshFilter", "values": {"sharedMeshPath": "Models/fixture%Crate"}},
        {"kind": "Engine.MeshRenderer", "values": {"sharedMaterialPath": "Materials/Crate"}}]})");
    BlockStage stage(fixture.root);
    stage.Show("Prefabs/crate");
    // A template is shown without being a block, so Block() stays null and the subject has to be
    // examined through its bounds.
    EXPECT_EQ(stage.Block(), nullptr);
    const Engine::Bounds box = stage.SubjectBounds();
    // The prefab lifts the box to y = 2, and a side of 1.5 gives a half extent of 0.75.
    EXPECT_NEAR(box.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(box.extents.x, 0.75f, 1e-4f);
    ASSERT_NE(stage.Scene().Find("crate(Clone)"), nullptr);
    stage.Hide();
    // Hiding must take the copy out of the scene too, not only clear the stage's own state.
    EXPECT_EQ(stage.Scene().Find("crate(Clone)"), nullptr);
}

// One stage per process (the pools are process-wide), so one case per test.
class ViewerMirror : public ::testing::TestWithParam<bool> {};

TEST_P(ViewerMirror, OnlyWhenTheFolderLacksABlockTemplate) {
    const bool shipped = GetParam();
    Fixture fixture;
    // The description is only listed, never shown, so an empty object is enough.
    fixture.Write("Data/Blocks/Set/Empty.json", "{}");
    if (shipped)
        fixture.Write("Prefabs/Blocks/road_block.prefab", ResourceOverlay::blockTemplate);
    // Declared outside the inner block, because the folder is examined after the stage is gone.
    fs::path mirror;
    {
        BlockStage stage(fixture.root);
        EXPECT_EQ(stage.Resources().Mirrored(), !shipped);
        // True in both cases: the template comes either from the folder itself or from the mirror.
        EXPECT_TRUE(ResourceOverlay::HasBlockTemplate());
        EXPECT_EQ(stage.ListBlocks(), std::vector<std::string>{"Data/Blocks/Set/Empty"});
        // Read while the stage is alive: the root is then the mirror if there is one, and
        // otherwise the fixture folder.
        mirror = Engine::Resources::Root();
    }
    EXPECT_EQ(fs::exists(mirror), shipped) << mirror;  // a mirror is removed; the real folder stays
    // Holds in both cases. A missing template is added to the mirror and not to the user's folder,
    // and the shipped one lies under another file name, road_block.prefab, which shows that a
    // template is not recognised by its path.
    EXPECT_FALSE(fs::exists(fixture.root / ResourceOverlay::blockTemplatePath));
}

// The value tells whether the folder ships its own template, and the instances are named after it:
// Missing for false, Shipped for true.
INSTANTIATE_TEST_SUITE_P(Template, ViewerMirror, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Shipped" : "Missing"; });
