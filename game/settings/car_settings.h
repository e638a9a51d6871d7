#pragma once
// The tuning of one car model: a data asset named by the car's description ("settingsFilePath")
// and never written by the game. Its fields are CarSettingsRecord's (car_settings_record.h).
//   { "$type": "Tolvar.Application.Settings.CarSettings", "maxSpeed": 18, "acceleration": 0.3, ... }
// Read strictly and checked (CheckCarSettings): a value that breaks the physics is a load error
// naming the file and the field.
#include <string_view>

#include "framework/settings/data_asset.h"
#include "game/settings/car_settings_record.h"

namespace Tolvar::Application::Settings {

class CarSettings : public DataAssetOf<CarSettings>, public CarSettingsRecord {
public:
    static constexpr auto Fields() { return CarSettingsRecord::Fields(); }

    // Reads the members, then checks the values (DataError naming `source` and the field).
    int ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) override;
    // Throws DataError naming `source` and the first field that breaks the rules.
    void Validate(std::string_view source) const;
};

}  // namespace Tolvar::Application::Settings
