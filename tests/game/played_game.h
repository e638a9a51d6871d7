#pragma once
// The whole game booted headless over this build's resource folder with a preference store of its
// own, played by the simulated player's finger: no consent dialog and no advert cards, which it
// would not answer (as the executable plays with it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/desktop_bindings.h"
#include "game/autoplay/autoplay.h"
#include "game/boot/boot.h"

namespace GameTest {

class PlayedGame : public ::testing::Test {
protected:
    // `name` keeps the store apart from other test programs running at the same time.
    explicit PlayedGame(std::string name) : name(std::move(name)) {}

    void SetUp() override {
        prefs = std::filesystem::temp_directory_path() /
                ("tolvar-" + name + "-" + std::to_string(::getpid()) + ".sqlite");
        std::filesystem::remove(prefs);
        Engine::Prefs::Open(prefs.string());
    }
    void TearDown() override {
        finger.reset();
        Tolvar::Desktop::Configure({});
        Engine::Prefs::Reset();
        std::filesystem::remove(prefs);
    }
    // Boots with `storedLevel` as the saved level number.
    void Boot(int storedLevel) {
        if (storedLevel > 0)
            Tolvar::Managers::StorageManager::SetInt("values.level", storedLevel);
        Tolvar::Desktop::Options services;
        services.adverts = false;
        Tolvar::Desktop::Configure(services);
        Engine::AddEngineSystems(scene);
        Tolvar::Application::Boot(scene);
        finger = std::make_unique<Tolvar::Application::Autoplay::Player>(scene);
    }
    // The finger taps and holds as a person would; the game's own flow does the rest.
    void Frame() {
        Engine::Input::BeginFrame();
        finger->BeforeFrame(1.0f / 60);
        scene.RunFrame(1.0f / 60);
    }
    // Runs frames until `done` holds (at most `limit`); true when it did.
    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    const std::string name;
    const Engine::EngineShutdownGuard shutdown;
    Engine::Scene scene;
    std::unique_ptr<Tolvar::Application::Autoplay::Player> finger;
    std::filesystem::path prefs;
};

}  // namespace GameTest
