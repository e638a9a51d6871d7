#pragma once
// The light and colours the viewer shows blocks in: a game colour scheme ("Schemes/Game/<name>")
// when the resource folder has it, else built-in daylight close to the meadow scheme.
#include <string>

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace Tolvar::Tools {

struct ViewerLook {
    Engine::Color sky{0.72f, 0.85f, 1.0f}, equator{0.85f, 0.9f, 0.82f}, ground{0.49f, 0.6f, 0.42f};
    Engine::Color sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;
    // The viewer's own sun, over the camera's left shoulder, so shadows fall where the default
    // view sees them (the scheme's sun suits the game's chase camera, not an orbit).
    Engine::Vector3 sunEuler{45, 40, 0};
    Engine::Color fog{0.66f, 0.85f, 0.94f};  // also the clear colour
    // Tints of the shared materials, as the game's scheme gives them.
    Engine::Color road{1, 1, 1}, trees{1, 1, 1}, rocks{0.95f, 0.95f, 0.95f}, background{0.56f, 0.82f, 0.42f};
    std::string name = "built-in";

    // `scheme` empty: "meadow" if present, else the built-in look. A named scheme that is missing
    // or malformed is a ViewerError naming it.
    static ViewerLook Load(const std::string& scheme);
    // Ambient light, fog colour, material tints and the world bend (off).
    void Apply() const;
};

}  // namespace Tolvar::Tools
