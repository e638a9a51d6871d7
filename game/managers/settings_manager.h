#pragma once
// The game's accessor of its settings assets (indexed by the framework's settings manager):
// the tuning record, the music and sound assets and the chest room's rewards. A missing asset
// fails when it is asked for, naming the class.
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
};

}  // namespace Tolvar::Application::Managers
