#include "framework/serialization/serializers/renderer_serializers.h"

#include "engine/core/mesh.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar {

void RendererFields::Read(JsonFields& f) {
    f.Field("enabled", enabled);
    f.Field("shadowCastingMode", shadowCastingMode);
    f.Field("receiveShadows", receiveShadows);
    f.Field("motionVectorGenerationMode", motionVectorGenerationMode);
    f.Field("lightProbeUsage", lightProbeUsage);
    f.Field("reflectionProbeUsage", reflectionProbeUsage);
    f.Field("renderingLayerMask", renderingLayerMask);
    f.Field("rendererPriority", rendererPriority);
    f.Field("sortingLayerName", sortingLayerName);
    f.Field("sortingLayerID", sortingLayerID);
    f.Field("sortingOrder", sortingOrder);
    f.Field("allowOcclusionWhenDynamic", allowOcclusionWhenDynamic);
    f.Field("lightProbeProxyVolumeOverridePath", lightProbeProxyVolumeOverridePath);
    f.Object("probeAnchor", [&](JsonFields& p) { p.Field("path", probeAnchor.path); });
    f.Field("lightmapIndex", lightmapIndex);
    f.Field("realtimeLightmapIndex", realtimeLightmapIndex);
    f.Field("lightmapScaleOffset", lightmapScaleOffset);
    f.Field("realtimeLightmapScaleOffset", realtimeLightmapScaleOffset);
    f.Field("sharedMaterialPath", sharedMaterialPath);
    f.Field("tag", tag);
    f.Field("name", name);
}

void RendererFields::Load() { sharedMaterial = LoadAsset<Engine::Material>(sharedMaterialPath); }

void RendererFields::Apply(Engine::Renderer& r, bool applyName) const {
    r.SetEnabled(enabled);
    r.shadowCastingMode = static_cast<Engine::ShadowCastingMode>(shadowCastingMode);
    r.receiveShadows = receiveShadows;
    r.motionVectorGenerationMode = motionVectorGenerationMode;
    r.lightProbeUsage = lightProbeUsage;
    r.reflectionProbeUsage = reflectionProbeUsage;
    r.renderingLayerMask = renderingLayerMask;
    r.rendererPriority = rendererPriority;
    r.sortingLayerName = sortingLayerName;
    r.sortingLayerID = sortingLayerID;
    r.sortingOrder = sortingOrder;
    r.allowOcclusionWhenDynamic = allowOcclusionWhenDynamic;
    r.lightmapIndex = lightmapIndex;
    r.realtimeLightmapIndex = realtimeLightmapIndex;
    r.lightmapScaleOffset = lightmapScaleOffset;
    r.realtimeLightmapScaleOffset = realtimeLightmapScaleOffset;
    r.SetSharedMaterial(sharedMaterial);
    ApplyTagAndName(r.Object(), tag, applyName ? name : std::string());
}

void MeshFilterSerializer::Read(JsonFields& f) {
    f.Field("sharedMeshPath", sharedMeshPath);
    f.Field("tag", tag);
    f.Field("name", name);
}

void MeshFilterSerializer::Load() { sharedMesh = LoadAsset<Engine::Mesh>(sharedMeshPath); }

void MeshFilterSerializer::Deserialize(Engine::Component& component) {
    auto& filter = static_cast<Engine::MeshFilter&>(component);
    filter.sharedMesh = sharedMesh;
    ApplyTagAndName(filter.Object(), tag, name);
}

void MeshRendererSerializer::Read(JsonFields& f) {
    f.Field("additionalVertexStreamsPath", additionalVertexStreamsPath);
    renderer.Read(f);
}

void MeshRendererSerializer::Load() {
    additionalVertexStreams = LoadAsset<Engine::Mesh>(additionalVertexStreamsPath);
    renderer.Load();
}

void MeshRendererSerializer::Unload() {
    additionalVertexStreams = nullptr;
    renderer.Unload();
}

void MeshRendererSerializer::Deserialize(Engine::Component& component) {
    auto& r = static_cast<Engine::MeshRenderer&>(component);
    r.additionalVertexStreams = additionalVertexStreams;
    renderer.Apply(r, false);
    r.ClearPropertyBlocks();
}

void LightSerializer::Read(JsonFields& f) {
    f.Field("type", type);
    f.Field("spotAngle", spotAngle);
    f.Field("innerSpotAngle", innerSpotAngle);
    f.Field("color", color);
    f.Field("colorTemperature", colorTemperature);
    f.Field("intensity", intensity);
    f.Field("bounceIntensity", bounceIntensity);
    f.Field("useBoundingSphereOverride", useBoundingSphereOverride);
    f.Field("boundingSphereOverride", boundingSphereOverride);
    f.Field("shadowCustomResolution", shadowCustomResolution);
    f.Field("shadowBias", shadowBias);
    f.Field("shadowNormalBias", shadowNormalBias);
    f.Field("shadowNearPlane", shadowNearPlane);
    f.Field("useShadowMatrixOverride", useShadowMatrixOverride);
    f.Field("shadowMatrixOverride", shadowMatrixOverride);
    f.Field("range", range);
    f.Field("flarePath", flarePath);
    f.Field("cullingMask", cullingMask);
    f.Field("renderingLayerMask", renderingLayerMask);
    f.Field("lightShadowCasterMode", lightShadowCasterMode);
    f.Field("shadows", shadows);
    f.Field("shadowStrength", shadowStrength);
    f.Field("shadowResolution", shadowResolution);
    f.Field("layerShadowCullDistances", layerShadowCullDistances);
    f.Field("cookieSize", cookieSize);
    f.Field("cookiePath", cookiePath);
    f.Field("renderMode", renderMode);
    f.Field("enabled", enabled);
    f.Field("tag", tag);
    f.Field("name", name);
}

void LightSerializer::Deserialize(Engine::Component& component) {
    auto& l = static_cast<Engine::Light&>(component);
    l.type = static_cast<Engine::LightType>(type);
    l.spotAngle = spotAngle;
    l.innerSpotAngle = innerSpotAngle;
    l.color = color;
    l.colorTemperature = colorTemperature;
    l.intensity = intensity;
    l.bounceIntensity = bounceIntensity;
    l.useBoundingSphereOverride = useBoundingSphereOverride;
    l.boundingSphereOverride = boundingSphereOverride;
    l.shadowCustomResolution = shadowCustomResolution;
    l.shadowBias = shadowBias;
    l.shadowNormalBias = shadowNormalBias;
    l.shadowNearPlane = shadowNearPlane;
    l.useShadowMatrixOverride = useShadowMatrixOverride;
    l.shadowMatrixOverride = shadowMatrixOverride;
    l.range = range;
    l.cullingMask = cullingMask;
    l.renderingLayerMask = renderingLayerMask;
    l.lightShadowCasterMode = lightShadowCasterMode;
    l.shadows = static_cast<Engine::LightShadows>(shadows);
    l.shadowStrength = shadowStrength;
    l.shadowResolution = shadowResolution;
    // An array of the stored length holding the stored values.
    l.layerShadowCullDistances.assign(layerShadowCullDistances.begin(), layerShadowCullDistances.end());
    l.cookieSize = cookieSize;
    l.renderMode = static_cast<Engine::LightRenderMode>(renderMode);
    l.SetEnabled(enabled);
    ApplyTagAndName(l.Object(), tag, name);
}

}  // namespace Tolvar
