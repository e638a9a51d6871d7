#pragma once
// The sound set of one car model: a data asset named by the car's description ("soundFilePath").
// Its fields are CarAudioRecord's (car_audio_record.h).
//   { "$type": "Tolvar.Application.Settings.CarAudio",
//     "engineTexture": {"clip": "Audio/Engine", "volume": 0.4}, "enginePitchFactor": 0.04, ... }
// Read strictly; a number that is not finite is a load error naming the file and the field.
#include <string_view>

#include "framework/settings/data_asset.h"
#include "game/settings/car_audio_record.h"

namespace Tolvar::Application::Settings {

class CarAudio : public DataAssetOf<CarAudio>, public CarAudioRecord {
public:
    static constexpr auto Fields() { return CarAudioRecord::Fields(); }

    int ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) override;
    // Throws DataError naming `source` and the first number that is not finite.
    void Validate(std::string_view source) const;
};

}  // namespace Tolvar::Application::Settings
