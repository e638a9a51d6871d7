#pragma once
// The game's side of a car description: its tuning and sound assets and the Car and Wheel
// components, written through the game's own record tables (game/settings/car_*_record.h,
// game/serialization/car_records.h).
//
// Sources (content/cars.yaml): a top-level `driving` and `sound` give what every car shares; a
// car's own `driving` and `sound` override field by field. `driving` takes CarSettings fields
// (checked with the game's rules: finite numbers, speed caps and accelerations above zero ...),
// `sound` CarAudio fields (sounds as {clip, volume, pitch, ...}, `wheelGround` and
// `wheelGroundSand` as lists of them). A car's `drive` (all | front | rear) names its powered
// wheels: they lose grip on sand and ice and throw the sprays. Every wheel brakes and lays skid
// marks; the front two steer. `class` (Car | CarCabriolet | CarPolice) picks the car's class; the
// three store the same fields.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/settings/car_audio_record.h"
#include "game/settings/car_settings_record.h"
#include "tools/content/source_fields.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

// The shared `driving` and `sound` sections every car starts from.
struct CarDefaults {
    StoredValues<Application::Settings::CarSettingsRecord> driving;
    StoredValues<Application::Settings::CarAudioRecord> sound;
};

struct CarParts {
    std::string kind;                      // Car, or one of its kinds (`class`: CarCabriolet, CarPolice)
    nlohmann::json car;                    // the Car record's values
    std::array<nlohmann::json, 4> wheels;  // each Wheel record's values (front left .. back right)
    std::vector<std::pair<std::string, std::string>> files;  // resource file, text
};

// Reads the top-level `driving` and `sound` of cars.yaml (absent: the records' defaults).
CarDefaults ReadCarDefaults(SourceFields& root);

// Reads a car's `driving`, `sound` and `drive`; `bodies` is the index path of the visual body,
// the wheel colliders are the root's children 0..3.
CarParts ReadCarParts(SourceFields& car, const std::string& name, const CarDefaults& defaults,
                      const std::vector<int32_t>& bodies);

}  // namespace Tolvar::Tools
