/*
 * Prepares the static managers and engine services once per suite and then puts them back to a
 * known state around each test. The suite step registers the types, writes the settings files and
 * points the resource loader at them. The test step opens an empty preference store, builds the
 * car and player in a scene of its own, and assigns the managers' static fields directly. A
 * derived fixture must call World::SetUp before using any of these, and World::TearDown last.
 */
#pragma once
// A small world for the boost managers: the game's tuning asset in a temporary resource folder,
// the preference store in a temporary file, and the user's player on a stand-in car whose speed,
// speed cap and launch the test sets. The game is in the Game state with control available.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tweens.h"
#include "framework/framework_registration.h"
#include "game/boot/game_registration.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/control_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"
#include "game/serialization/game_serializers.h"

namespace BoostTest {

namespace fs = std::filesystem;
using namespace Tolvar::Application;

// A car that reports the speed the test gives it and counts its launches.
class StandInCar : public Entities::Car {
public:
    // The overrides read these fields on every call, so a test can change them midway and the next
    // query sees the new value.
    float speed = 0;
    float cap = 10;
    int launches = 0;
    bool grounded = true;
    float GetCurrentSpeed() const override { return speed; }
    bool IsAllWheelsGrounded() const override { return grounded; }
    float GetMaxSpeed() const override { return cap; }
    // Counts and does nothing else, so a launch leaves speed as the test set it.
    void PerformLaunch() override { ++launches; }
};

class World : public ::testing::Test {
protected:
    static inline fs::path root;

    static void SetUpTestSuite() {
        Engine::RegisterEngineModules();
        Tolvar::RegisterFramework();
        RegisterGameSerializers();
        RegisterGame();
        // The process id keeps test programs running at the same time out of each other's folders.
        // A folder left over under the same id is removed first.
        root = fs::temp_directory_path() / ("tolvar-boosts-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("Settings/settings.yaml", "data: {index: \"test\"}\n");
        Write("Settings/settings.application.json",
              R"({"$type": "Tolvar.Application.Settings.Application", "isHoldBoostEnabled": true,
                  "holdBoostlevel": 2, "holdBoostTimeToFullProgress": 2, "holdBoostTimeToZeroProgress": 4,
                  "holdBoostEffectDuration": 3, "holdBoostDisableFinishDistance": 0,
                  "isCrazyBoostEnabled": true, "isShowCrazyBoostFirstTimeForFree": true,
                  "minLevelToShowCrazyBoost": 2, "slowmotionEnterScenarioTransitionTime": 0.5,
                  "slowmotionExitScenarioTransitionTime": 0.25})");
        // Comes after both files are written, so that a lookup under this root can find them.
        Engine::Resources::SetRoot(root.string());
    }
    static void TearDownTestSuite() {
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    static void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read straight away.
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    void SetUp() override {
        Engine::Prefs::Reset();
        // The store is closed before its file is deleted and opened afterwards, so nothing saved
        // by one test, such as a used free boost, reaches the next.
        fs::remove(prefs);
        Engine::Prefs::Open(prefs.string());
        Engine::Tweens::Reset();
        car = &scene.CreateObject("car").AddComponent<StandInCar>();
        player = &scene.CreateObject("player").AddComponent<Entities::Player>();
        player->car = car;
        player->isCreated = true;
        Managers::PlayerManager::player = player;
        // Assigned directly instead of through ChangeState, so the test starts in the state
        // without making a transition.
        Managers::StatesManager::currentState = Managers::StatesManager::State::Game;
        Managers::CargoManager::isCargoLoaded = true;
        Managers::ControlManager::isControlEnabled = true;
        Managers::ControlManager::isControlDisabledByLogic = false;
        Managers::ControlManager::isPointerDown = false;
        // Above the minimum level of 2 in the settings, so the level does not stand in the way of
        // the crazy boost by default.
        Managers::LevelsManager::currentLevelIndex = 3;
        Managers::LevelsManager::passedProgress = 0;
        Managers::LevelsManager::progressOnCurrentBlock = 0;
        // Points at the settings shared by the whole suite, which are not reloaded for each test.
        // A test that changes a value has to put it back.
        settings = &Managers::SettingsManager::settings();
    }
    void TearDown() override {
        // The scene is destroyed with the fixture after this method, so the static pointer must be
        // cleared before the player goes.
        Managers::PlayerManager::player = nullptr;
        Engine::Tweens::Reset();
        Engine::Time::Reset();
        Engine::Prefs::Reset();
        fs::remove(prefs);
    }

    fs::path prefs = fs::temp_directory_path() / ("tolvar-boosts-" + std::to_string(::getpid()) + ".sqlite");
    Engine::Scene scene;
    StandInCar* car = nullptr;
    Entities::Player* player = nullptr;
    Settings::Application* settings = nullptr;
};

}  // namespace BoostTest
