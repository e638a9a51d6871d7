#include "framework/settings/application.h"

#include "engine/core/log.h"
#include "framework/services/services_settings.h"

namespace Tolvar::Settings::Application {

void Application::OnLoaded() {
    // The event bus subscription (RemoteParametersReceived) is made by SettingsManager once the
    // assets are indexed, so one handler serves whichever application asset is loaded.
}

bool Application::OnRemoteParametersReceived(std::string_view parameters) {
    const std::string source = "remote parameters for " + (Path().empty() ? std::string("settings.application") : Path());
    nlohmann::json document;
    try {
        document = Json::Parse(parameters, source);
    } catch (const DataError& error) {
        Engine::Log::Error(error.what(), " (nothing changed)");
        return false;
    }
    if (!document.is_object()) {
        Engine::Log::Error(source, ": expects a JSON object (nothing changed)");
        return false;
    }
    ReadJson(document, JsonMode::Lenient, source);
    return true;
}

void RegisterFrameworkSettingsAssets() {
    DataAssets::Register<Application>();
    DataAssets::Register<Music>();
    DataAssets::Register<Sound>();
    RegisterServicesSettingsAsset();
}

}  // namespace Tolvar::Settings::Application
