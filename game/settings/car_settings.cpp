/*
 * Loads a car's tuning, then checks it, so values that break the rules end the load with an
 * exception.
 */
#include "game/settings/car_settings.h"

#include <string>

namespace Tolvar::Application::Settings {

int CarSettings::ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) {
    const int problems = DataAssetOf<CarSettings>::ReadJson(document, mode, source);
    Validate(source);
    return problems;
}

void CarSettings::Validate(std::string_view source) const {
    // The callback's field and problem text become the error's message.
    CheckCarSettings(*this, [&](std::string_view field, const char* problem) {
        throw DataError(std::string(source), std::string(field), problem);
    });
}

}  // namespace Tolvar::Application::Settings
