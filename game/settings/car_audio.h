#pragma once
// The sound set of one car model: a data asset named by the car's description ("soundFilePath").
//   { "$type": "Tolvar.Application.Settings.CarAudio",
//     "engineTexture": {"clip": "Audio/Engine", "volume": 0.4}, "enginePitchFactor": 0.04, ... }
// Sounds are audio references (framework/audio/reference.h); `wheelGround*` are lists, one of
// which plays at random. Pitch factors are per metre per second of forward speed. Read strictly;
// a number that is not finite is a load error naming the file and the field.
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/audio/reference.h"
#include "framework/settings/data_asset.h"

namespace Tolvar::Application::Settings {

class CarAudio : public DataAssetOf<CarAudio> {
public:
    using Reference = ::Tolvar::Audio::Reference;

    Reference engineStart;
    Reference engineStop;
    Reference engineTexture;
    Reference brakeSound;
    Reference boostStart;
    Reference boostStop;
    Reference boostTexture;
    Reference sendTexture;
    Reference beepTexture;
    std::vector<Reference> wheelGround;
    std::vector<Reference> wheelGroundSand;
    Reference sirenTexture;
    float engineStartFade = 0.5f;
    float engineStopFade = 0.5f;
    float enginePitchStart = 0.8f;
    float enginePitchFactor = 0.04f;
    float engineSandPitchFactor = 0.03f;
    float brakeSoundPitchMin = 0.8f;
    float brakeSoundSpeedFactor = 0.02f;
    float boostTexturePitchFactor = 0.04f;
    float sandTexturePitchFactor = 0.05f;

    using A = CarAudio;
    static constexpr auto Fields() {
        return std::tuple{MakeField("engineStart", &A::engineStart),
                          MakeField("engineStop", &A::engineStop),
                          MakeField("engineTexture", &A::engineTexture),
                          MakeField("brakeSound", &A::brakeSound),
                          MakeField("boostStart", &A::boostStart),
                          MakeField("boostStop", &A::boostStop),
                          MakeField("boostTexture", &A::boostTexture),
                          MakeField("sendTexture", &A::sendTexture),
                          MakeField("beepTexture", &A::beepTexture),
                          MakeField("wheelGround", &A::wheelGround),
                          MakeField("wheelGroundSand", &A::wheelGroundSand),
                          MakeField("sirenTexture", &A::sirenTexture),
                          MakeField("engineStartFade", &A::engineStartFade),
                          MakeField("engineStopFade", &A::engineStopFade),
                          MakeField("enginePitchStart", &A::enginePitchStart),
                          MakeField("enginePitchFactor", &A::enginePitchFactor),
                          MakeField("engineSandPitchFactor", &A::engineSandPitchFactor),
                          MakeField("brakeSoundPitchMin", &A::brakeSoundPitchMin),
                          MakeField("brakeSoundSpeedFactor", &A::brakeSoundSpeedFactor),
                          MakeField("boostTexturePitchFactor", &A::boostTexturePitchFactor),
                          MakeField("sandTexturePitchFactor", &A::sandTexturePitchFactor)};
    }

    int ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) override;
    // Throws DataError naming `source` and the first number that is not finite.
    void Validate(std::string_view source) const;
};

}  // namespace Tolvar::Application::Settings
