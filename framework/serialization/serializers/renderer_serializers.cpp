#include "framework/serialization/serializers/renderer_serializers.h"

#include "engine/core/mesh.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar {

void RendererSerializerBase::Load() {
    sharedMaterial = LoadAsset<Engine::Material>(sharedMaterialPath);
}

void RendererSerializerBase::ApplyRenderer(Engine::Renderer& r) const {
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
    ApplyTagAndName(r.Object(), tag, name);
}

void MeshFilterSerializer::Load() {
    sharedMesh = LoadAsset<Engine::Mesh>(sharedMeshPath);
}

void MeshFilterSerializer::Deserialize(Engine::Component& component) {
    auto& filter = static_cast<Engine::MeshFilter&>(component);
    filter.sharedMesh = sharedMesh;
    ApplyTagAndName(filter.Object(), tag, name);
}

void MeshRendererSerializer::Load() {
    additionalVertexStreams = LoadAsset<Engine::Mesh>(additionalVertexStreamsPath);
    RendererSerializerBase::Load();
}

void MeshRendererSerializer::Unload() {
    additionalVertexStreams = nullptr;
    RendererSerializerBase::Unload();
}

void MeshRendererSerializer::Deserialize(Engine::Component& component) {
    auto& r = static_cast<Engine::MeshRenderer&>(component);
    r.additionalVertexStreams = additionalVertexStreams;
    ApplyRenderer(r);
    r.ClearPropertyBlocks();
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
