#pragma once
// Serializers of the mesh holder, the renderers and the light.
#include <string>
#include <vector>

#include "framework/serialization/base_serializer.h"

namespace Engine {
class Renderer;
class Material;
class Mesh;
}  // namespace Engine

namespace Tolvar {

// The renderer set shared by every renderer kind.
struct RendererFields {
    bool enabled = true;
    int32_t shadowCastingMode = 1;
    bool receiveShadows = true;
    int32_t motionVectorGenerationMode = 0;
    int32_t lightProbeUsage = 0;
    int32_t reflectionProbeUsage = 0;
    uint32_t renderingLayerMask = 1;
    int32_t rendererPriority = 0;
    std::string sortingLayerName = "Default";
    int32_t sortingLayerID = 0;
    int32_t sortingOrder = 0;
    bool allowOcclusionWhenDynamic = true;
    std::string lightProbeProxyVolumeOverridePath;  // a template; kept for round trips
    BaseSerializer::Path probeAnchor;
    int32_t lightmapIndex = -1;
    int32_t realtimeLightmapIndex = -1;
    Engine::Vector4 lightmapScaleOffset{1, 1, 0, 0};
    Engine::Vector4 realtimeLightmapScaleOffset{1, 1, 0, 0};
    std::string sharedMaterialPath;
    Engine::Material* sharedMaterial = nullptr;
    std::string tag;
    std::string name;

    void Read(JsonFields& f);
    void Load();
    void Unload() { sharedMaterial = nullptr; }
    void Apply(Engine::Renderer& r, bool applyName) const;
};

class MeshFilterSerializer : public BaseSerializer {
public:
    std::string sharedMeshPath;
    Engine::Mesh* sharedMesh = nullptr;
    std::string tag;
    std::string name;
    void Read(JsonFields& f) override;
    void Load() override;
    void Unload() override { sharedMesh = nullptr; }
    void Deserialize(Engine::Component& component) override;
};

class MeshRendererSerializer : public BaseSerializer {
public:
    std::string additionalVertexStreamsPath;
    Engine::Mesh* additionalVertexStreams = nullptr;
    RendererFields renderer;
    void Read(JsonFields& f) override;
    void Load() override;
    void Unload() override;
    // Writes the values, then clears the renderer's and every material slot's overrides.
    void Deserialize(Engine::Component& component) override;
};

class LightSerializer : public BaseSerializer {
public:
    int32_t type = 1;
    float spotAngle = 30.0f;
    float innerSpotAngle = 21.8f;
    Engine::Color color = Engine::Color::White();
    float colorTemperature = 6570.0f;
    float intensity = 1.0f;
    float bounceIntensity = 1.0f;
    bool useBoundingSphereOverride = false;
    Engine::Vector4 boundingSphereOverride;
    int32_t shadowCustomResolution = -1;
    float shadowBias = 0.05f;
    float shadowNormalBias = 0.4f;
    float shadowNearPlane = 0.2f;
    bool useShadowMatrixOverride = false;
    Engine::Matrix4x4 shadowMatrixOverride;
    float range = 10.0f;
    std::string flarePath;  // flares are not drawn; kept for round trips
    uint32_t cullingMask = 0xFFFFFFFFu;
    uint32_t renderingLayerMask = 1;
    int32_t lightShadowCasterMode = 0;
    int32_t shadows = 0;
    float shadowStrength = 1.0f;
    int32_t shadowResolution = -1;
    std::vector<float> layerShadowCullDistances;
    float cookieSize = 10.0f;
    std::string cookiePath;
    int32_t renderMode = 0;
    bool enabled = true;
    std::string tag;
    std::string name;
    void Read(JsonFields& f) override;
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
