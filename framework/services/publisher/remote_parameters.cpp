#include "framework/services/publisher/remote_parameters.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Tolvar {

namespace {

using nlohmann::json;

// Quoted JSON arrays and objects become plain ones; any other text stays text.
json Unquoted(const json& value) {
    if (!value.is_string())
        return value;
    const std::string& text = value.get_ref<const std::string&>();
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || (text[first] != '[' && text[first] != '{'))
        return value;
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_array() || parsed.is_object() ? parsed : value;
}

std::optional<std::string> Refuse(std::string_view source, std::string_view problem) {
    Engine::Log::Error("remote parameters from ", source, ": ", problem, " (nothing applied)");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RemoteParameters::GameSettings(std::string_view document,
                                                          std::string_view source) {
    const json root = json::parse(document, nullptr, false);
    if (root.is_discarded())
        return Refuse(source, "not JSON");
    if (!root.is_object())
        return Refuse(source, "expects a JSON object");
    const auto member = root.find("game_settings");
    if (member == root.end())
        return Refuse(source, "has no field 'game_settings'");
    json settings = Unquoted(*member);
    if (!settings.is_object())
        return Refuse(source, "field 'game_settings': expects an object");
    for (auto& [key, value] : settings.items()) value = Unquoted(value);
    return settings.dump();
}

}  // namespace Tolvar
