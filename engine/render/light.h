#pragma once
// A light source. Plain data the renderer reads each frame; the fields are the ones stored in
// block descriptions (enumerations keep their stored integer values).
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix.h"

namespace Engine {

enum class LightType : int { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode : int { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    float spotAngle = 30.0f;       // full cone angle, degrees
    float innerSpotAngle = 21.8f;  // where the fall-off starts, degrees
    Color color = Color::White();
    float colorTemperature = 6570.0f;
    float intensity = 1.0f;
    float bounceIntensity = 1.0f;
    float range = 10.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    static constexpr float defaultShadowBias = 0.05f;
    float shadowBias = defaultShadowBias;
    float shadowNormalBias = 0.4f;
    float shadowNearPlane = 0.2f;
    int shadowCustomResolution = -1;
    int shadowResolution = -1;  // -1: from the quality level
    bool useBoundingSphereOverride = false;
    Vector4 boundingSphereOverride;
    bool useShadowMatrixOverride = false;
    Matrix4x4 shadowMatrixOverride;
    uint32_t cullingMask = 0xFFFFFFFFu;
    uint32_t renderingLayerMask = 1;
    int lightShadowCasterMode = 0;
    LightRenderMode renderMode = LightRenderMode::Auto;
    std::vector<float> layerShadowCullDistances;
    float cookieSize = 10.0f;

    // The direction the light shines along (its forward axis).
    Vector3 Direction() const;
    // Live lights of every scene, in the order they became live.
    static const std::vector<Light*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
