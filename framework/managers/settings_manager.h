#pragma once
// Settings: the data assets under "Settings" (indexed by resource name and by exact class) and
// the framework configuration "Settings/settings" (YAML, strict). Initialised before the first
// scene loads; a missing configuration file or a bad key fails initialisation with a message
// naming the file and the key. A missing asset fails when it is asked for.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/settings/configuration.h"
#include "framework/settings/data_asset.h"

namespace Tolvar::Managers {

class SettingsManager {
public:
    static constexpr const char* configurationFilePath = "Settings/settings";
    static constexpr const char* settingsFolder = "Settings";

    // Once: registers the framework asset classes and the data asset loader, indexes every asset
    // under "Settings", reads the configuration, subscribes the application assets to remote
    // parameters. Game asset classes must be registered (DataAssets::Register) before it runs.
    static void Initialize();
    static bool IsInitialized();

    // The configuration file's content (initialises first).
    static const Settings& settings();

    // Asset by resource name ("settings.application"); fails when there is none.
    static DataAsset& GetSettings(std::string_view filename);
    // Asset of exactly class T; fails when there is none.
    template <class T>
    static T& GetSettings() {
        return static_cast<T&>(GetSettings(std::type_index(typeid(T)), Engine::ComponentKinds::FullNameOf(typeid(T))));
    }
    static DataAsset& GetSettings(std::type_index type, std::string_view className);
    static const std::string& GetServicesLeaderboardID(int index);

    // Storage defaults: the configuration's bool at a dotted path ("audio.music.isEnableByDefault"),
    // and the tuning asset's ("settings.application") int or bool field by name.
    static bool ConfigurationFlag(std::string_view path);
    static std::optional<int32_t> ApplicationValue(std::string_view field);

    // The handler of RemoteParametersReceived: applies the JSON to every application asset.
    static void OnRemoteParametersReceived(const std::string& parameters);

    static void ResetForTests();
};

}  // namespace Tolvar::Managers
