#pragma once
// The tuning of one car model: a data asset named by the car's description ("settingsFilePath")
// and never written by the game.
//   { "$type": "Tolvar.Application.Settings.CarSettings", "maxSpeed": 18, "acceleration": 0.3, ... }
// Speeds are metres per second; `acceleration*` and `brake` are velocity changes per physics step
// (not scaled by time); centres of mass are in the car's local frame.
//
// Read strictly, and checked: every number must be finite, every speed cap and acceleration above
// zero, brakes, torques, times and down forces not negative, `steeringLerp` within 0..1. A value
// that breaks these is a load error naming the file and the field.
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/vector.h"
#include "framework/settings/data_asset.h"

namespace Tolvar::Application::Settings {

class CarSettings : public DataAssetOf<CarSettings> {
public:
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

    using S = CarSettings;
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

    // Reads the members, then checks the values (DataError naming `source` and the field).
    int ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) override;
    // Throws DataError naming `source` and the first field that breaks the rules above.
    void Validate(std::string_view source) const;
};

}  // namespace Tolvar::Application::Settings
