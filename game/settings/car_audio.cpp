/*
 * Loads a car's sound set, then checks its numbers before the caller gets the problem count.
 */
#include "game/settings/car_audio.h"

#include <string>

namespace Tolvar::Application::Settings {

int CarAudio::ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) {
    const int problems = DataAssetOf<CarAudio>::ReadJson(document, mode, source);
    Validate(source);
    return problems;
}

void CarAudio::Validate(std::string_view source) const {
    // Throwing from the callback ends the check at the first bad number.
    CheckCarAudio(*this, [&](std::string field) {
        throw DataError(std::string(source), std::move(field), "must be a finite number");
    });
}

}  // namespace Tolvar::Application::Settings
