#pragma once
// The framework's settings asset classes ("settings.application", "settings.music",
// "settings.sound"). The game derives its tuning, music and sound assets from them.
// An application asset takes remote parameters: a JSON object whose members overwrite the
// same-named fields; other fields keep their values, and malformed text changes nothing.
#include <string_view>
#include <tuple>

#include "framework/settings/data_asset.h"

namespace Tolvar::Settings::Application {

class Application : public DataAssetOf<Application> {
public:
    static constexpr auto Fields() { return std::tuple{}; }

    void OnLoaded() override;
    // True when the text was JSON (and its members were applied).
    bool OnRemoteParametersReceived(std::string_view parameters);
};

class Music : public DataAssetOf<Music> {
public:
    static constexpr auto Fields() { return std::tuple{}; }
};

class Sound : public DataAssetOf<Sound> {
public:
    static constexpr auto Fields() { return std::tuple{}; }
};

// Registers the three classes with DataAssets.
void RegisterFrameworkSettingsAssets();

}  // namespace Tolvar::Settings::Application
