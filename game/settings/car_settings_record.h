#pragma once
// The stored fields of a car model's tuning (the CarSettings data asset), named once: the asset
// reads its file through this table and the content tool writes it through the same table, and
// both apply the same rules (CheckCarSettings). Header-only: field tables and engine value types.
//
// Speeds are metres per second; `acceleration*` and `brake` are velocity changes per physics step
// (not scaled by time); centres of mass are in the car's local frame.
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/core/vector.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Application::Settings {

struct CarSettingsRecord {
    Engine::Vector3 massCenterAcceleration;
    Engine::Vector3 massCenterBrakes;
    Engine::Vector3 massCenter;
    bool isBeepsAllowed = false;
    float engineTimeStart = 0.5f;
    float engineTimeStop = 0.5f;
    float downForce = 0.0f;
    float downForceWhenBoost = 0.0f;
    float downForceWhenVerticalLift = 0.0f;
    float downForceWhenHorizontalLift = 0.0f;
    float downForceWhenHoldBoost = 0.0f;
    float brakeTorque = 1000.0f;
    float brake = 0.2f;
    float steeringLerp = 0.2f;
    float steeringSpeedFactor = 0.0f;
    float maxSpeed = 15.0f;
    float maxSpeedWhenSand = 8.0f;
    float maxSpeedWhenDetectSlowBox = 8.0f;
    float maxSpeedWhenBoost = 25.0f;
    float maxSpeedWhenHoldBoost = 25.0f;
    float acceleration = 0.2f;
    float accelerationWhenBoost = 0.4f;
    float accelerationWhenHoldBoost = 0.4f;
    float accelerationWhenSand = 0.1f;
    float tutorialAcceleration = 10.0f;
    float targetPointsFactor = 0.5f;
    float maxBodiesTilt = 5.0f;
    float bodiesTiltCoefficient = 1.0f;
    // Resource path of the model's skin settings (read by the skins, not by the car).
    std::string skinSettings;

    using S = CarSettingsRecord;
    static constexpr auto Fields() {
        return std::tuple{MakeField("massCenterAcceleration", &S::massCenterAcceleration),
                          MakeField("massCenterBrakes", &S::massCenterBrakes),
                          MakeField("massCenter", &S::massCenter),
                          MakeField("isBeepsAllowed", &S::isBeepsAllowed),
                          MakeField("engineTimeStart", &S::engineTimeStart),
                          MakeField("engineTimeStop", &S::engineTimeStop),
                          MakeField("downForce", &S::downForce),
                          MakeField("downForceWhenBoost", &S::downForceWhenBoost),
                          MakeField("downForceWhenVerticalLift", &S::downForceWhenVerticalLift),
                          MakeField("downForceWhenHorizontalLift", &S::downForceWhenHorizontalLift),
                          MakeField("downForceWhenHoldBoost", &S::downForceWhenHoldBoost),
                          MakeField("brakeTorque", &S::brakeTorque),
                          MakeField("brake", &S::brake),
                          MakeField("steeringLerp", &S::steeringLerp),
                          MakeField("steeringSpeedFactor", &S::steeringSpeedFactor),
                          MakeField("maxSpeed", &S::maxSpeed),
                          MakeField("maxSpeedWhenSand", &S::maxSpeedWhenSand),
                          MakeField("maxSpeedWhenDetectSlowBox", &S::maxSpeedWhenDetectSlowBox),
                          MakeField("maxSpeedWhenBoost", &S::maxSpeedWhenBoost),
                          MakeField("maxSpeedWhenHoldBoost", &S::maxSpeedWhenHoldBoost),
                          MakeField("acceleration", &S::acceleration),
                          MakeField("accelerationWhenBoost", &S::accelerationWhenBoost),
                          MakeField("accelerationWhenHoldBoost", &S::accelerationWhenHoldBoost),
                          MakeField("accelerationWhenSand", &S::accelerationWhenSand),
                          MakeField("tutorialAcceleration", &S::tutorialAcceleration),
                          MakeField("targetPointsFactor", &S::targetPointsFactor),
                          MakeField("maxBodiesTilt", &S::maxBodiesTilt),
                          MakeField("bodiesTiltCoefficient", &S::bodiesTiltCoefficient),
                          MakeField("skinSettings", &S::skinSettings)};
    }
};

// What a field may hold beyond being finite, by its name: speed caps and accelerations above
// zero; brakes, brake torque, engine times, down forces, the steering drag and the tilt limit not
// negative; `steeringLerp` within 0..1. Anything else (centres of mass, tilt coefficient,
// tutorial speed, target-points factor) only finite.
inline const char* CarSettingsProblem(std::string_view field, float value) {
    if (!std::isfinite(value))
        return "must be a finite number";
    if (field.starts_with("maxSpeed") || field.starts_with("acceleration"))
        return value > 0 ? nullptr : "must be greater than 0";
    if (field == "steeringLerp")
        return value >= 0 && value <= 1 ? nullptr : "must be between 0 and 1";
    if (field.starts_with("downForce") || field.starts_with("brake") || field.starts_with("engineTime") ||
        field == "steeringSpeedFactor" || field == "maxBodiesTilt")
        return value >= 0 ? nullptr : "must not be negative";
    return nullptr;
}

// Calls fail(field, problem) for the first field that breaks the rules; true when none does.
template <class Fail>
bool CheckCarSettings(const CarSettingsRecord& values, Fail&& fail) {
    bool ok = true;
    ForEachField<CarSettingsRecord>([&](const auto& field) {
        if (!ok)
            return;
        using T = typename std::decay_t<decltype(field)>::Type;
        const T& value = values.*(field.member);
        const char* problem = nullptr;
        if constexpr (std::is_same_v<T, float>) {
            problem = CarSettingsProblem(field.name, value);
        } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
            if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
                problem = "must be a vector of finite numbers";
        }
        if (problem) {
            ok = false;
            fail(field.name, problem);
        }
    });
    return ok;
}

}  // namespace Tolvar::Application::Settings
