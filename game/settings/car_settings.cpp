#include "game/settings/car_settings.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace Tolvar::Application::Settings {

namespace {

// What a field may hold beyond being finite, by its name.
enum class Rule { Any, Positive, NotNegative, Fraction };

Rule RuleOf(std::string_view name) {
    if (name.starts_with("maxSpeed") || name.starts_with("acceleration"))
        return Rule::Positive;
    if (name == "steeringLerp")
        return Rule::Fraction;
    if (name.starts_with("downForce") || name.starts_with("brake") || name.starts_with("engineTime") ||
        name == "steeringSpeedFactor" || name == "maxBodiesTilt")
        return Rule::NotNegative;
    return Rule::Any;
}

const char* Broken(float v, Rule rule) {
    if (!std::isfinite(v))
        return "must be a finite number";
    switch (rule) {
        case Rule::Positive:
            return v > 0 ? nullptr : "must be greater than 0";
        case Rule::NotNegative:
            return v >= 0 ? nullptr : "must not be negative";
        case Rule::Fraction:
            return v >= 0 && v <= 1 ? nullptr : "must be between 0 and 1";
        case Rule::Any:
            break;
    }
    return nullptr;
}

}  // namespace

int CarSettings::ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) {
    const int problems = DataAssetOf<CarSettings>::ReadJson(document, mode, source);
    Validate(source);
    return problems;
}

void CarSettings::Validate(std::string_view source) const {
    ForEachField<CarSettings>([&](const auto& field) {
        using T = typename std::decay_t<decltype(field)>::Type;
        const T& value = this->*(field.member);
        const char* problem = nullptr;
        if constexpr (std::is_same_v<T, float>) {
            problem = Broken(value, RuleOf(field.name));
        } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
            if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
                problem = "must be a vector of finite numbers";
        }
        if (problem)
            throw DataError(std::string(source), std::string(field.name), problem);
    });
}

}  // namespace Tolvar::Application::Settings
