#pragma once
// The game booted headless over the shipped content, with a store of its own and no advert cards,
// for the screens: frames of 1/60 s, the live screens by kind, taps through the pointer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "framework/entities/button.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/desktop_bindings.h"
#include "game/boot/boot.h"
#include "game/managers/states_manager.h"
#include "game/screens/preloader.h"
#include "game/screens/screen_finder.h"

namespace ScreensTest {

// Counts the calls of the events it is subscribed to.
struct Count {
    int calls = 0;
    void Add() { ++calls; }
};

namespace fs = std::filesystem;
using State = Tolvar::Application::Managers::StatesManager::State;

class BootedScreens : public ::testing::Test {
protected:
    static constexpr int loadingFrames =
        static_cast<int>((Tolvar::Application::Screens::Preloader::startPause +
                          Tolvar::Application::Screens::Preloader::loadingTime + 1) *
                         60);

    void SetUp() override {
        prefs = fs::temp_directory_path() / ("tolvar-screens-" + std::to_string(::getpid()) + ".sqlite");
        fs::remove(prefs);
        Engine::Prefs::Open(prefs.string());
        Tolvar::Managers::StorageManager::SetInt("values.level", 2);
        BeforeBoot();
        Tolvar::Desktop::Options services;
        services.adverts = false;
        Tolvar::Desktop::Configure(services);
        Engine::AddEngineSystems(scene);
        Tolvar::Application::Boot(scene);
    }
    void TearDown() override {
        Tolvar::Desktop::Configure({});
        Engine::Prefs::Reset();
        fs::remove(prefs);
    }
    // Stored values the start-up should read.
    virtual void BeforeBoot() {}
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::Input::BeginFrame();
            scene.RunFrame(1.0f / 60);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    static State Current() { return Tolvar::Application::Managers::StatesManager::currentState; }
    void ToMenu() {
        for (int i = 0; i < loadingFrames && Current() != State::Menu; ++i) Frames(1);
        ASSERT_EQ(Current(), State::Menu);
        Seconds(0.5f);
    }
    template <class T>
    T& Live() {
        T* screen = Tolvar::Application::Screens::FindScreen<T>(scene);
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    template <class T>
    bool Showing() {
        return Live<T>().isCreated;
    }
    // A finger's tap on the button's middle, as the interface's events deliver it.
    void Tap(const Tolvar::Entities::Button& button) {
        const Engine::Vector2 at = Tolvar::Application::Screens::ScreenCentre(button);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerDown(at);
        scene.RunFrame(1.0f / 60);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerUp(at);
        scene.RunFrame(1.0f / 60);
    }

    const Engine::EngineShutdownGuard shutdown;
    Engine::Scene scene;
    fs::path prefs;
};

}  // namespace ScreensTest
