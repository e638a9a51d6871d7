#include "game/settings/application.h"

#include <algorithm>
#include <iterator>


namespace Tolvar::Application::Settings {

bool Application::IsRemoteParameter(std::string_view field) {
    return std::find(std::begin(remoteParameters), std::end(remoteParameters), field) !=
           std::end(remoteParameters);
}

int Application::ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) {
    using Base = DataAssetOf<Application, ::Tolvar::Settings::Application::Application>;
    if (mode == JsonMode::Strict || !document.is_object())
        return Base::ReadJson(document, mode, source);
    nlohmann::json allowed = nlohmann::json::object();
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (IsRemoteParameter(it.key()))
            allowed[it.key()] = it.value();
    }
    // Members naming closed fields are left out silently (the game's settings manager reports
    // them once per document) and are no misfit: the rest of the document still applies.
    return Base::ReadJson(allowed, mode, source);
}

}  // namespace Tolvar::Application::Settings
