#pragma once
// The real content built once per test suite into a folder of its own, with the engine, the
// framework and the game registered (the content names the game's classes), and for each test a
// scene with physics and tweens; block descriptions loaded from the built folder stay alive until
// the scene is gone (live blocks draw the description's merged mesh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tweens.h"
#include "framework/framework_registration.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/boot/game_registration.h"
#include "tools/content/content_builder.h"

namespace ContentTest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ContentWorld : public ::testing::Test {
protected:
    // For SetUpTestSuite: builds the content under a folder named after the suite.
    static void BuildContent(const std::string& name) {
        root = fs::temp_directory_path() / ("tolvar_content_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        Tolvar::Tools::BuildContent({fs::path(TOLVAR_SOURCE_DIR) / "content", root, true});
        Engine::RegisterEngineModules();
        Tolvar::RegisterFramework();
        Tolvar::Application::RegisterGame();
        Engine::Resources::SetRoot(root.string());
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    void SetUp() override {
        Engine::Physics::Reset();
        scene.emplace();
        scene->EmplaceSystem<Engine::PhysicsWorld>(*scene);
        scene->EmplaceSystem<Engine::TweenSystem>();
        Tolvar::MaskedPoolsManager::Initialize();
        Tolvar::ComponentControllersManager::Initialize();
    }
    void TearDown() override {
        scene.reset();
        loaded.clear();
    }

    // A built block description (a file under the built folder), initialised and kept.
    Tolvar::SerializedBlockData& Load(const fs::path& file) {
        auto data = Tolvar::SerializedBlockData::FromJson(ReadText(file), file.string());
        data->SetPath(fs::relative(file, root).replace_extension("").string());
        data->Initialize();
        loaded.push_back(std::move(data));
        return *loaded.back();
    }

    static inline fs::path root;
    std::optional<Engine::Scene> scene;
    std::vector<std::unique_ptr<Tolvar::SerializedBlockData>> loaded;
};

}  // namespace ContentTest
