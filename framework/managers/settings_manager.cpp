/*
 * Loads the settings assets and the configuration file once and answers lookups in them.
 * Initialize fills one shared State, with the assets indexed by name and by class, and most
 * getters call it first, so the first lookup can trigger the load and pass on its exceptions.
 * After a successful load, remote parameters are handed to the application assets among them.
 * ConfigurationFlag and ApplicationValue read values by field name, through a JSON form of the
 * settings.
 */
#include "framework/managers/settings_manager.h"

#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/helpers/yaml.h"
#include "framework/settings/application.h"

namespace Tolvar::Managers {

namespace {
struct State {
    bool initialized = false;
    Settings settings;
    std::map<std::string, DataAsset*, std::less<>> settingsByFilename;
    std::map<std::type_index, DataAsset*> settingsByType;
};
State& S() {
    static State state;
    return state;
}
// The configuration, strictly; a file that is empty or names only some of the keys still runs
// (on defaults for the rest), but never silently: a file cut short looks exactly like that.
Settings ReadConfiguration() {
    const std::string file = SettingsManager::configurationFilePath;
    const YAML::Node document = Yaml::Parse(Yaml::ReadResource(file), file);
    Settings settings = Yaml::FromNode<Settings>(document, file);
    // Tested after FromNode, which has already produced the default settings to return; an empty
    // document would otherwise be reported below as a long list of missing keys.
    if (!document || document.IsNull()) {
        Engine::Log::Error(file, ": the file is empty; running on default settings");
        return settings;
    }
    const std::vector<std::string> missing = Yaml::MissingKeys<Settings>(document);
    if (!missing.empty()) {
        std::string list;
        for (const std::string& key : missing) list += (list.empty() ? "" : ", ") + key;
        Engine::Log::Warning(file, ": no value for ", list, " (defaults used); is the file complete?");
    }
    return settings;
}

}  // namespace

void SettingsManager::Initialize() {
    State& s = S();
    if (s.initialized) return;
    // Set before the work so that a call back into Initialize during loading returns at once
    // instead of starting a second load. Such a call sees just what has been indexed so far.
    s.initialized = true;
    try {
        ::Tolvar::Settings::Application::RegisterFrameworkSettingsAssets();
        DataAssets::RegisterLoader();
        for (DataAsset* asset : Engine::Resources::LoadAll<DataAsset>(settingsFolder)) {
            const auto byName = s.settingsByFilename.emplace(asset->Name(), asset);
            if (!byName.second)
                throw DataError(asset->Path(), {},
                                "a second settings asset named \"" + asset->Name() + "\" (the first is " +
                                    byName.first->second->Path() + ")");
            // typeid of the dereferenced pointer gives the asset's actual class, so a lookup by
            // one of its base classes finds nothing. Duplicates are refused here and above, as
            // otherwise the load order would decide which asset a lookup returns.
            const auto byType = s.settingsByType.emplace(std::type_index(typeid(*asset)), asset);
            if (!byType.second)
                throw DataError(asset->Path(), "$type",
                                "a second settings asset of class " + Engine::ComponentKinds::FullNameOf(typeid(*asset)) +
                                    " (the first is " + byType.first->second->Path() + ")");
        }
        s.settings = ReadConfiguration();
    } catch (...) {
        // Drops the partly filled maps and the initialized flag together, so the next call starts
        // the load afresh instead of working on half the settings.
        s = State{};
        throw;
    }
    // Reached just after a successful load, so a failed attempt that is repeated does not leave an
    // extra subscription behind.
    Events::RemoteParametersReceived.Subscribe(&SettingsManager::OnRemoteParametersReceived);
}

bool SettingsManager::IsInitialized() { return S().initialized; }

const Settings& SettingsManager::settings() {
    Initialize();
    return S().settings;
}

DataAsset& SettingsManager::GetSettings(std::string_view filename) {
    Initialize();
    const auto it = S().settingsByFilename.find(filename);
    if (it == S().settingsByFilename.end())
        throw std::out_of_range("Settings with name <b>" + std::string(filename) + "</b> is not found.");
    return *it->second;
}

DataAsset& SettingsManager::GetSettings(std::type_index type, std::string_view className) {
    Initialize();
    const auto it = S().settingsByType.find(type);
    if (it == S().settingsByType.end())
        throw std::out_of_range("Settings of type <b>" + std::string(className) + "</b> is not found.");
    return *it->second;
}

const std::string& SettingsManager::GetServicesLeaderboardID(int index) {
    const auto& list = settings().services.leaderboards;
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range("Leaderboard index " + std::to_string(index) + " is out of range.");
    return list[static_cast<size_t>(index)];
}

// Walks a dotted path through the configuration: "a.b" looks up "a", then "b" inside it. A missing
// name throws, and so does a path that goes on past a plain value, because find on a non-object
// returns end. The whole configuration is written to JSON on each call, which is costly in a
// per-frame path.
bool SettingsManager::ConfigurationFlag(std::string_view path) {
    const nlohmann::json document = JsonDetail::Write(settings());
    const nlohmann::json* node = &document;
    size_t start = 0;
    // The comparison includes the end, so a path with a trailing dot looks up an empty name
    // instead of quietly returning the value before the dot.
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string part(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        const auto it = node->find(part);
        if (it == node->end()) throw std::out_of_range("No configuration value " + std::string(path));
        node = &*it;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (!node->is_boolean()) throw std::out_of_range("Configuration value " + std::string(path) + " is not a bool");
    return node->get<bool>();
}

std::optional<int32_t> SettingsManager::ApplicationValue(std::string_view field) {
    Initialize();
    const auto it = S().settingsByFilename.find("settings.application");
    if (it == S().settingsByFilename.end()) return std::nullopt;
    const nlohmann::json document = it->second->ToJson();
    const auto value = document.find(field);
    if (value == document.end()) return std::nullopt;
    // A bool becomes 1 or 0 and an integer is returned as it is; a fraction such as 1.5, a string
    // or a nested object gives nullopt, just like a missing field.
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_number_integer()) return value->get<int32_t>();
    return std::nullopt;
}

void SettingsManager::OnRemoteParametersReceived(const std::string& parameters) {
    // Every application asset takes them (the game's tuning asset is one).
    for (const auto& [name, asset] : S().settingsByFilename)
        if (auto* application = dynamic_cast<::Tolvar::Settings::Application::Application*>(asset))
            application->OnRemoteParametersReceived(parameters);
}

void SettingsManager::ResetForTests() {
    // The flag lives in the State that the next line replaces, so the subscription has to be
    // removed first.
    if (S().initialized) Events::RemoteParametersReceived.Unsubscribe(&SettingsManager::OnRemoteParametersReceived);
    S() = State{};
}

}  // namespace Tolvar::Managers
