#include "game/managers/settings_manager.h"

#include "framework/managers/settings_manager.h"

namespace Tolvar::Application::Managers {

using Framework = ::Tolvar::Managers::SettingsManager;

Settings::Application& SettingsManager::settings() {
    return Framework::GetSettings<Settings::Application>();
}

Settings::Music& SettingsManager::music() {
    return Framework::GetSettings<Settings::Music>();
}

Settings::Sound& SettingsManager::sound() {
    return Framework::GetSettings<Settings::Sound>();
}

Settings::ChestRoom& SettingsManager::chestRoom() {
    return Framework::GetSettings<Settings::ChestRoom>();
}

void SettingsManager::RegisterAssets() {
    DataAssets::Register<Settings::Application>();
    DataAssets::Register<Settings::Music>();
    DataAssets::Register<Settings::Sound>();
    DataAssets::Register<Settings::ChestRoom>();
}

}  // namespace Tolvar::Application::Managers
