#pragma once
// Scene-wide look (ambient light from sky/horizon/ground colours, linear distance fog) and the
// list of rendering configurations, switchable while running.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace Engine {

enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1};
    static inline Color ambientEquatorColor{0.45f, 0.48f, 0.52f, 1};
    static inline Color ambientGroundColor{0.30f, 0.28f, 0.26f, 1};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.7f, 0.8f, 0.9f, 1};
    static inline float fogStartDistance = 30.0f;
    static inline float fogEndDistance = 120.0f;
    static inline float fogDensity = 0.01f;
    static void Reset();
};

// One rendering configuration.
struct QualitySettings {
    std::string name = "Default";
    float renderScale = 1.0f;  // fraction of the screen resolution drawn (then scaled up)
    bool shadows = true;
    int shadowResolution = 2048;
    float shadowDistance = 60.0f;
    bool softShadows = true;  // 3x3 PCF instead of one tap
    int msaaSamples = 0;      // 0 or 1: none
    int maxAdditionalLights = 8;
    bool particles = true;  // false: particle systems are not drawn
};

class QualityLevels {
public:
    // Replaces the list (at least one entry is kept: the default).
    static void Set(std::vector<QualitySettings> levels);
    // Three levels, richest first: "High", "Medium", "Low".
    static void SetDefaults();
    static int Count();
    static const QualitySettings& Level(int index);
    // Clamps into range. Takes effect at the next rendered frame.
    static void SetCurrent(int index);
    static int CurrentIndex();
    static const QualitySettings& Current();
    // Changes on every switch.
    static uint32_t Version();
};

}  // namespace Engine
