/*
 * Turns a remote parameter document into settings text and checks such text against the loaded
 * settings. GameSettings parses the document, unquotes the settings object and then its direct
 * members, and returns the result as text; FitsTheSettings tries that text on a scratch asset.
 * Both reject as a whole, never in part. FitsTheSettings needs valid JSON, as GameSettings
 * returns, because its own parse throws on anything else.
 */
#include "framework/services/publisher/remote_parameters.h"

#include <nlohmann/json.hpp>

#include "engine/core/kind.h"
#include "engine/core/log.h"
#include "framework/managers/settings_manager.h"
#include "framework/settings/data_asset.h"

namespace Tolvar {

namespace {

using nlohmann::json;

// Quoted JSON arrays and objects become plain ones; any other text stays text.
json Unquoted(const json& value) {
    if (!value.is_string())
        return value;
    const std::string& text = value.get_ref<const std::string&>();
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Only text that opens like an array or object is parsed, so "12" and "true" stay strings.
    if (first == std::string::npos || (text[first] != '[' && text[first] != '{'))
        return value;
    // A failed parse gives a discarded value instead of throwing; it is neither array nor object,
    // so text such as "[gold" comes back unchanged.
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_array() || parsed.is_object() ? parsed : value;
}

std::optional<std::string> Refuse(std::string_view source, std::string_view problem) {
    Engine::Log::Error("remote parameters from ", source, ": ", problem, " (nothing applied)");
    return std::nullopt;
}

}  // namespace

bool RemoteParameters::FitsTheSettings(const std::string& settings, std::string_view source) {
    if (!Managers::SettingsManager::IsInitialized())
        return true;
    DataAsset* current = nullptr;
    try {
        current = &Managers::SettingsManager::GetSettings("settings.application");
    } catch (const std::out_of_range&) {
        return true;
    }
    // A scratch copy takes the members, so a misfit is found before anything changes.
    const auto create = DataAssets::Find(Engine::ComponentKinds::FullNameOf(typeid(*current)));
    if (!create)
        return true;
    const std::unique_ptr<DataAsset> scratch = create();
    // The current values go in first, and only the second read's count is used, so the result
    // speaks for the new members alone.
    scratch->ReadJson(current->ToJson(), JsonMode::Lenient, source);
    const int misfits = scratch->ReadJson(json::parse(settings), JsonMode::Lenient, std::string(source));
    if (misfits == 0)
        return true;
    Engine::Log::Error("remote parameters from ", source, ": ", misfits,
                       misfits == 1 ? " member does" : " members do",
                       " not fit the settings (nothing applied)");
    return false;
}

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
    // One level deep: {"levels": "[1, 2]"} gains a real array, while quoted text inside that array
    // is left as it is.
    for (auto& [key, value] : settings.items()) value = Unquoted(value);
    return settings.dump();
}

}  // namespace Tolvar
