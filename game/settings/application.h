#pragma once
// The game's tuning record ("settings.application"): derives from the framework's application
// asset, so remote parameters overwrite its same-named fields. So far the fields the car reads;
// the rest of the game's tuning joins here.
#include <tuple>

#include "framework/settings/application.h"

namespace Tolvar::Application::Settings {

class Application : public DataAssetOf<Application, ::Tolvar::Settings::Application::Application> {
public:
    // Extremum value of the sideways grip of powered wheels on sand and on ice.
    float inSandFriction = 0.45f;
    float inIceFriction = 0.2f;
    // Seconds (unscaled) after a scenario stop before control comes back.
    float cameraExitScenarioTransitionTime = 0.5f;

    using A = Application;
    static constexpr auto Fields() {
        return std::tuple{
            MakeField("inSandFriction", &A::inSandFriction), MakeField("inIceFriction", &A::inIceFriction),
            MakeField("cameraExitScenarioTransitionTime", &A::cameraExitScenarioTransitionTime)};
    }
};

}  // namespace Tolvar::Application::Settings
