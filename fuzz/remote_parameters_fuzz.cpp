// Remote parameters: any text reaches the application settings without throwing; text that is not
// a JSON object changes nothing. The same text also goes the publisher's way: a server document
// whose "game_settings" member is what the settings receive.
#include <cstdint>

#include "engine/core/log.h"
#include "framework/services/publisher/remote_parameters.h"
#include "framework/settings/application.h"
#include "fuzz_support.h"

namespace {

// An application settings asset with fields of every kind (the game's tuning record is one).
class Tuning : public Tolvar::DataAssetOf<Tuning, Tolvar::Settings::Application::Application> {
public:
    int32_t levelsType = 2;
    float playerSpeedFactor = 1;
    bool isReviveEnabled = true;
    std::string title = "tuning";
    std::vector<int32_t> starsCollectionPercents{30, 60, 90};
    Engine::Vector3 cameraPositionDamping{1, 2, 3};
    Fuzz::Speed speedMode = Fuzz::Speed::Fast;
    Fuzz::Inner menu;
    Fuzz::Record values;  // every other kind, one level down
    static constexpr auto Fields() {
        using Tolvar::MakeField;
        return std::tuple{MakeField("levelsType", &Tuning::levelsType),
                          MakeField("playerSpeedFactor", &Tuning::playerSpeedFactor),
                          MakeField("isReviveEnabled", &Tuning::isReviveEnabled),
                          MakeField("title", &Tuning::title),
                          MakeField("starsCollectionPercents", &Tuning::starsCollectionPercents),
                          MakeField("cameraPositionDamping", &Tuning::cameraPositionDamping),
                          MakeField("speedMode", &Tuning::speedMode),
                          MakeField("menu", &Tuning::menu),
                          MakeField("values", &Tuning::values)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Engine::Log::SetLevel(Engine::LogLevel::Off), true);
    (void)quiet;
    Tuning tuning;
    const nlohmann::json before = tuning.ToJson();
    bool applied = false;
    try {
        applied = tuning.OnRemoteParametersReceived(Fuzz::Text(data, size));
    } catch (const std::exception& e) {
        Fuzz::Broken(std::string("remote parameters threw: ") + e.what());
    }
    if (!applied && tuning.ToJson() != before)
        Fuzz::Broken("rejected remote parameters changed the settings");
    try {
        if (const auto settings = Tolvar::RemoteParameters::GameSettings(Fuzz::Text(data, size), "fuzz"))
            if (Tolvar::RemoteParameters::FitsTheSettings(*settings, "fuzz"))
                Tuning().OnRemoteParametersReceived(*settings);
    } catch (const std::exception& e) {
        Fuzz::Broken(std::string("the publisher's remote parameters threw: ") + e.what());
    }
    return 0;
}
