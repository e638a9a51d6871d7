#pragma once
// The game booted headless over this build's resource folder, with a preference store of its
// own, and a rider the track can be laid for (the player stand-in of the tests).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "framework/director/director.h"
#include "game/boot/boot.h"
#include "game/managers/player_manager.h"

namespace GameTest {

namespace fs = std::filesystem;

// A rider at a given place, standing on a given block.
struct TestRider : Tolvar::Application::Managers::TrackRider {
    Engine::Vector3 position;
    Tolvar::Application::Generation::BlockInfo* ground = nullptr;
    Tolvar::Application::Generation::BlockInfo* previous = nullptr;

    Engine::Vector3 GetPosition() const override { return position; }
    Engine::Vector3 GetCarPosition() const override { return position; }
    Tolvar::Application::Generation::BlockInfo* GetCurrentGroundElement() const override { return ground; }
    Tolvar::Application::Generation::BlockInfo* GetPreviousGroundElement() const override { return previous; }
};

class BootedGame : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = fs::temp_directory_path() / ("tolvar-game-test-" + std::to_string(::getpid()) + ".sqlite");
        fs::remove(prefs);
        Engine::Prefs::Open(prefs.string());
        BeforeBoot();
        Engine::AddEngineSystems(scene);
        Tolvar::Application::Boot(scene);
        Tolvar::Application::Managers::PlayerManager::trackRider = &rider;
    }
    void TearDown() override {
        Tolvar::Application::Managers::PlayerManager::trackRider = nullptr;
        Engine::Prefs::Reset();
        fs::remove(prefs);
    }
    // Runs before the boot (stored values the start-up should read).
    virtual void BeforeBoot() {}

    const Engine::EngineShutdownGuard shutdown;
    Engine::Scene scene;
    TestRider rider;
    fs::path prefs;
};

// A copy of the built resource folder (symbolic links) where single files can be replaced or
// removed, for content the shipped folder does not have.
class ResourceMirror {
public:
    explicit ResourceMirror(const std::string& name) {
        root = fs::temp_directory_path() / ("tolvar-mirror-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        const fs::path built = fs::path(TOLVAR_BINARY_DIR) / "resources";
        for (const auto& e : fs::recursive_directory_iterator(built)) {
            const fs::path to = root / fs::relative(e.path(), built);
            if (e.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(e.path(), to);
        }
    }
    ~ResourceMirror() { fs::remove_all(root); }
    void Write(const std::string& relative, const std::string& text) const {
        fs::remove(root / relative);
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    void Remove(const std::string& relative) const { fs::remove_all(root / relative); }
    const fs::path& Root() const { return root; }

private:
    fs::path root;
};

}  // namespace GameTest
