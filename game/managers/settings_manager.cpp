#include "game/managers/settings_manager.h"

#include "engine/core/log.h"
#include "framework/events/events.h"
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

void SettingsManager::Initialize() {
    once.Run([] { ::Tolvar::Events::RemoteParametersReceived += &OnRemoteParametersReceived; });
}

void SettingsManager::OnRemoteParametersReceived(const std::string& parameters) {
    const nlohmann::json document = nlohmann::json::parse(parameters, nullptr, false);
    if (!document.is_object())
        return;
    for (auto it = document.begin(); it != document.end(); ++it)
        if (HasField<Settings::Application>(it.key()) && !Settings::Application::IsRemoteParameter(it.key()))
            Engine::Log::Warning("remote parameters: field '", it.key(),
                                 "' of settings.application is not open to remote parameters; ignored");
}

void SettingsManager::RegisterAssets() {
    DataAssets::Register<Settings::Application>();
    DataAssets::Register<Settings::Music>();
    DataAssets::Register<Settings::Sound>();
    DataAssets::Register<Settings::ChestRoom>();
}

}  // namespace Tolvar::Application::Managers
