#pragma once
// A colour scheme ("Schemes/Game/<name>", "Schemes/scheme.store"): the ambient light, fog, sun
// and the tints of the four shared materials.
#include <tuple>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Application::Settings {

struct Scheme {
    Engine::Color skyColor;
    Engine::Color equatorColor;
    Engine::Color groundColor;
    Engine::Color directionalLightColor;
    float directionalIntensity = 1;
    Engine::Vector3 lightDirection;       // the sun's Euler angles, degrees
    Engine::Color fogColor;               // also the main camera's background
    Engine::Color platformsColor;         // material "Road"
    Engine::Color treesEnvironmentColor;  // "Tree"
    Engine::Color rocksEnvironmentColor;  // "Rock"
    Engine::Color backgroundColor;        // "Background"

    static constexpr auto Fields() {
        using S = Scheme;
        return std::tuple{MakeField("skyColor", &S::skyColor),
                          MakeField("equatorColor", &S::equatorColor),
                          MakeField("groundColor", &S::groundColor),
                          MakeField("directionalLightColor", &S::directionalLightColor),
                          MakeField("directionalIntensity", &S::directionalIntensity),
                          MakeField("lightDirection", &S::lightDirection),
                          MakeField("fogColor", &S::fogColor),
                          MakeField("platformsColor", &S::platformsColor),
                          MakeField("treesEnvironmentColor", &S::treesEnvironmentColor),
                          MakeField("rocksEnvironmentColor", &S::rocksEnvironmentColor),
                          MakeField("backgroundColor", &S::backgroundColor)};
    }
};

}  // namespace Tolvar::Application::Settings
