#pragma once
// The game's accessor of its settings assets (indexed by the framework's settings manager):
// the tuning record, the music and sound assets and the chest room's rewards. A missing asset
// fails when it is asked for, naming the class.
#include <string>

#include "framework/director/init_once.h"
#include "game/settings/application.h"
#include "game/settings/audio_settings.h"
#include "game/settings/chest_room.h"

namespace Tolvar::Application::Managers {

class SettingsManager {
public:
    static Settings::Application& settings();
    static Settings::Music& music();
    static Settings::Sound& sound();
    static Settings::ChestRoom& chestRoom();

    // Registers the game's settings classes with the data assets (before the assets are indexed).
    static void RegisterAssets();

    // Subscribes the report of remote members that name fields closed to remote parameters.
    static void Initialize();
    static void OnRemoteParametersReceived(const std::string& parameters);

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
