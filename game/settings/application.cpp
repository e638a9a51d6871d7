#include "game/settings/application.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"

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
    int ignored = 0;
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (IsRemoteParameter(it.key())) {
            allowed[it.key()] = it.value();
        } else if (HasField<Application>(it.key())) {
            Engine::Log::Warning(source, ": field '", it.key(),
                                 "' is not open to remote parameters; ignored");
            ++ignored;
        }
    }
    return Base::ReadJson(allowed, mode, source) + ignored;
}

}  // namespace Tolvar::Application::Settings
