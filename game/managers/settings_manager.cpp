/*
 * Gives typed access to the game's settings assets, which the framework's settings manager holds,
 * and reports remote parameters aimed at closed fields. RegisterAssets makes the classes known;
 * after that the accessors ask the framework by exact type on each call and keep no reference
 * here. The remote handler only inspects and warns, and changes no setting itself.
 */
#include "game/managers/settings_manager.h"

#include <string_view>
#include <typeindex>

#include "engine/core/log.h"
#include "framework/events/events.h"
#include "framework/managers/settings_manager.h"

namespace Tolvar::Application::Managers {

using Framework = ::Tolvar::Managers::SettingsManager;

namespace {
// By exact class, naming it with a fixed text: looked up every frame, so nothing is built per call.
template <class T>
T& Asset(std::string_view className) {
    // The cast is not checked at run time; it relies on the framework returning the object indexed
    // under this same typeid.
    return static_cast<T&>(Framework::GetSettings(std::type_index(typeid(T)), className));
}
}  // namespace

Settings::Application& SettingsManager::settings() {
    return Asset<Settings::Application>("Tolvar.Application.Settings.Application");
}

Settings::Music& SettingsManager::music() {
    return Asset<Settings::Music>("Tolvar.Application.Settings.Music");
}

Settings::Sound& SettingsManager::sound() {
    return Asset<Settings::Sound>("Tolvar.Application.Settings.Sound");
}

Settings::ChestRoom& SettingsManager::chestRoom() {
    return Asset<Settings::ChestRoom>("Tolvar.Application.Settings.ChestRoom");
}

void SettingsManager::Initialize() {
    once.Run([] { ::Tolvar::Events::RemoteParametersReceived += &OnRemoteParametersReceived; });
}

void SettingsManager::OnRemoteParametersReceived(const std::string& parameters) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so it leaves by the same check as a bare number or an array.
    const nlohmann::json document = nlohmann::json::parse(parameters, nullptr, false);
    if (!document.is_object())
        return;
    // Warns only about names that are real fields of Settings::Application yet closed; names it
    // does not have pass without a message.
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
