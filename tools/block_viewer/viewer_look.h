#pragma once
// The light and colours the viewer shows blocks in: a game colour scheme ("Schemes/Game/<name>")
// when the resource folder has it, else built-in daylight close to the meadow scheme. Applied
// through the game's SchemesManager::ApplyLook like every other view of the content; only what
// an orbit camera needs differs: the sun over the camera's left shoulder, no world bend (the
// block's true shape), and haze that starts behind the subject (the stage sets its distances).
#include <string>

#include "engine/core/vector.h"
#include "game/settings/scheme.h"

namespace Engine {
class Camera;
class Light;
}  // namespace Engine

namespace Tolvar::Tools {

struct ViewerLook {
    Application::Settings::Scheme scheme = BuiltIn();
    // The viewer's own sun, over the camera's left shoulder, so shadows fall where the default
    // view sees them (the scheme's sun suits the game's chase camera, not an orbit).
    Engine::Vector3 sunEuler{45, 40, 0};
    std::string name = "built-in";

    // `scheme` empty: "meadow" if present, else the built-in look. A named scheme that is missing
    // or malformed is a ViewerError naming it.
    static ViewerLook Load(const std::string& scheme);
    static Application::Settings::Scheme BuiltIn();
    // The scheme's ambient light, fog, material tints, sun and clear colour; the world bend off.
    void Apply(Engine::Light* sun, Engine::Camera* camera) const;
};

}  // namespace Tolvar::Tools
