// The generated block library builds into live hierarchies with the framework's own block builder,
// from the generated resource folder (meshes, materials, serialization configuration).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material_loader.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "tools/content/content_builder.h"

namespace {

namespace fs = std::filesystem;
using namespace Tolvar;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ContentBlocks, EveryBlockBuildsWithTheFrameworkBuilder) {
    const fs::path root = fs::temp_directory_path() / ("tolvar_content_blocks_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Tolvar::Tools::BuildContent({fs::path(TOLVAR_SOURCE_DIR) / "content", root, true});
    // The block template is not content of this tool yet; the framework's tests use this one.
    fs::create_directories(root / "Prefabs");
    std::ofstream(root / "Prefabs/block.prefab") << R"({"name": "block", "active": false, "components": [
        {"kind": "Tolvar.PoolableBlock"}, {"kind": "Engine.MeshFilter"}, {"kind": "Engine.MeshRenderer"}]})";

    Engine::RegisterPhysicsKinds();
    Engine::RegisterRenderKinds();
    Engine::ComponentKinds::Register<PoolableBlock>();
    Engine::Scene scene;
    scene.EmplaceSystem<Engine::PhysicsWorld>(scene);
    Engine::Resources::SetRoot(root.string());
    Engine::RegisterMaterialResourceLoader();
    MaskedPoolsManager::Initialize();
    ComponentControllersManager::Initialize();

    int built = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "Data/Blocks")) {
        if (!e.is_regular_file())
            continue;
        SCOPED_TRACE(e.path().string());
        auto data = SerializedBlockData::FromJson(ReadText(e.path()), e.path().string());
        data->SetPath(fs::relative(e.path(), root).replace_extension("").string());
        data->Initialize();
        PoolableBlock* block = PoolableBlock::Create({0, 0, 0}, *data);
        Engine::SceneObject* top = block->Root();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->Name(), e.path().stem().string());
        EXPECT_GT(block->size.w, 0.0f);

        int roads = 0, grounds = 0, navigation = 0;
        Engine::Transform& t = top->GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            Engine::SceneObject& child = t.GetChild(i)->Object();
            if (child.Name() == "navigation") {
                navigation = child.GetTransform().ChildCount();
                for (int k = 0; k < navigation; ++k)
                    EXPECT_EQ(child.GetTransform().GetChild(k)->Object().Name(), "nav_" + std::to_string(k));
                continue;
            }
            auto* filter = child.GetComponent<Engine::MeshFilter>();
            ASSERT_NE(filter, nullptr) << child.Name();
            ASSERT_NE(filter->sharedMesh, nullptr) << child.Name() << ": mesh not loaded";
            EXPECT_GT(filter->sharedMesh->TriangleCount(), 0u);
            roads += child.Layer() == Engine::Layers::NameToLayer("Road");
            grounds += child.Layer() == Engine::Layers::NameToLayer("Ground");
        }
        EXPECT_GE(roads, 1);
        EXPECT_GE(grounds, 1);
        EXPECT_GE(navigation, 2);
        ++built;
    }
    EXPECT_GE(built, 8);
    Engine::Resources::Reset();
    fs::remove_all(root);
}

}  // namespace
