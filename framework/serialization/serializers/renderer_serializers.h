#pragma once
// Serializers of the mesh holder, the mesh renderer and the light.
#include <array>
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
class RendererSerializerBase : public BaseSerializer {
public:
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
    std::string lightProbeProxyVolumeOverridePath;  // kept for round trips; nothing uses it
    Path probeAnchor;
    int32_t lightmapIndex = -1;
    int32_t realtimeLightmapIndex = -1;
    Engine::Vector4 lightmapScaleOffset{1, 1, 0, 0};
    Engine::Vector4 realtimeLightmapScaleOffset{1, 1, 0, 0};
    std::string sharedMaterialPath;
    Engine::Material* sharedMaterial = nullptr;
    std::string tag;
    std::string name;

    using B = RendererSerializerBase;
    // Every field of the set but `name`.
    static constexpr auto RendererFieldSet() {
        return std::tuple{
            MakeField("enabled", &B::enabled),
            MakeField("shadowCastingMode", &B::shadowCastingMode),
            MakeField("receiveShadows", &B::receiveShadows),
            MakeField("motionVectorGenerationMode", &B::motionVectorGenerationMode),
            MakeField("lightProbeUsage", &B::lightProbeUsage),
            MakeField("reflectionProbeUsage", &B::reflectionProbeUsage),
            MakeField("renderingLayerMask", &B::renderingLayerMask),
            MakeField("rendererPriority", &B::rendererPriority),
            MakeField("sortingLayerName", &B::sortingLayerName),
            MakeField("sortingLayerID", &B::sortingLayerID),
            MakeField("sortingOrder", &B::sortingOrder),
            MakeField("allowOcclusionWhenDynamic", &B::allowOcclusionWhenDynamic),
            MakeField("lightProbeProxyVolumeOverridePath", &B::lightProbeProxyVolumeOverridePath),
            MakeField("probeAnchor", &B::probeAnchor),
            MakeField("lightmapIndex", &B::lightmapIndex),
            MakeField("realtimeLightmapIndex", &B::realtimeLightmapIndex),
            MakeField("lightmapScaleOffset", &B::lightmapScaleOffset),
            MakeField("realtimeLightmapScaleOffset", &B::realtimeLightmapScaleOffset),
            MakeField("sharedMaterialPath", &B::sharedMaterialPath),
            MakeField("tag", &B::tag)};
    }
    static constexpr auto NameField() { return std::tuple{MakeField("name", &B::name)}; }

    void Load() override;
    void Unload() override { sharedMaterial = nullptr; }

protected:
    void ApplyRenderer(Engine::Renderer& r) const;
};

class MeshFilterSerializer : public SerializerOf<MeshFilterSerializer> {
public:
    std::string sharedMeshPath;
    Engine::Mesh* sharedMesh = nullptr;
    std::string tag;
    std::string name;
    static constexpr auto Fields() {
        return std::tuple{MakeField("sharedMeshPath", &MeshFilterSerializer::sharedMeshPath),
                          MakeField("tag", &MeshFilterSerializer::tag),
                          MakeField("name", &MeshFilterSerializer::name)};
    }
    void Load() override;
    void Unload() override { sharedMesh = nullptr; }
    void Deserialize(Engine::Component& component) override;
};

class MeshRendererSerializer : public SerializerOf<MeshRendererSerializer, RendererSerializerBase> {
public:
    std::string additionalVertexStreamsPath;
    Engine::Mesh* additionalVertexStreams = nullptr;
    static constexpr auto Fields() {
        return std::tuple_cat(std::tuple{MakeField("additionalVertexStreamsPath",
                                                   &MeshRendererSerializer::additionalVertexStreamsPath)},
                              RendererFieldSet());
    }
    void Load() override;
    void Unload() override;
    // Writes the values, then clears the renderer's and every material slot's overrides.
    void Deserialize(Engine::Component& component) override;
};

class LightSerializer : public SerializerOf<LightSerializer> {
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

    using L = LightSerializer;
    static constexpr auto Fields() {
        return std::tuple{MakeField("type", &L::type),
                          MakeField("spotAngle", &L::spotAngle),
                          MakeField("innerSpotAngle", &L::innerSpotAngle),
                          MakeField("color", &L::color),
                          MakeField("colorTemperature", &L::colorTemperature),
                          MakeField("intensity", &L::intensity),
                          MakeField("bounceIntensity", &L::bounceIntensity),
                          MakeField("useBoundingSphereOverride", &L::useBoundingSphereOverride),
                          MakeField("boundingSphereOverride", &L::boundingSphereOverride),
                          MakeField("shadowCustomResolution", &L::shadowCustomResolution),
                          MakeField("shadowBias", &L::shadowBias),
                          MakeField("shadowNormalBias", &L::shadowNormalBias),
                          MakeField("shadowNearPlane", &L::shadowNearPlane),
                          MakeField("useShadowMatrixOverride", &L::useShadowMatrixOverride),
                          MakeField("shadowMatrixOverride", &L::shadowMatrixOverride),
                          MakeField("range", &L::range),
                          MakeField("flarePath", &L::flarePath),
                          MakeField("cullingMask", &L::cullingMask),
                          MakeField("renderingLayerMask", &L::renderingLayerMask),
                          MakeField("lightShadowCasterMode", &L::lightShadowCasterMode),
                          MakeField("shadows", &L::shadows),
                          MakeField("shadowStrength", &L::shadowStrength),
                          MakeField("shadowResolution", &L::shadowResolution),
                          MakeField("layerShadowCullDistances", &L::layerShadowCullDistances),
                          MakeField("cookieSize", &L::cookieSize),
                          MakeField("cookiePath", &L::cookiePath),
                          MakeField("renderMode", &L::renderMode),
                          MakeField("enabled", &L::enabled),
                          MakeField("tag", &L::tag),
                          MakeField("name", &L::name)};
    }
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
