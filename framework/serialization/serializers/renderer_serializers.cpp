/*
 * Copies stored renderer, mesh and light values onto live engine components. Load turns stored
 * paths into asset pointers, Deserialize writes those pointers and the plain values into the
 * component it is given, and Unload lets go of them. Meshes stay pinned between Load and Unload,
 * while the shared material is looked up without a pin and held as a plain pointer. The light's
 * write uses no loaded asset.
 */
#include "framework/serialization/serializers/renderer_serializers.h"

#include "engine/core/mesh.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar {

Engine::Material* LoadMaterial(const std::string& path) {
    return LoadAsset<Engine::Material>(path);
}

void ApplyRendererSet(Engine::Renderer& r, const RendererRecord& v, Engine::Material* material) {
    r.SetEnabled(v.enabled);
    r.shadowCastingMode = v.shadowCastingMode;
    r.receiveShadows = v.receiveShadows;
    r.motionVectorGenerationMode = v.motionVectorGenerationMode;
    r.lightProbeUsage = v.lightProbeUsage;
    r.reflectionProbeUsage = v.reflectionProbeUsage;
    r.renderingLayerMask = v.renderingLayerMask;
    r.rendererPriority = v.rendererPriority;
    r.sortingLayerName = v.sortingLayerName;
    r.sortingLayerID = v.sortingLayerID;
    r.sortingOrder = v.sortingOrder;
    r.allowOcclusionWhenDynamic = v.allowOcclusionWhenDynamic;
    r.lightmapIndex = v.lightmapIndex;
    r.realtimeLightmapIndex = v.realtimeLightmapIndex;
    r.lightmapScaleOffset = v.lightmapScaleOffset;
    r.realtimeLightmapScaleOffset = v.realtimeLightmapScaleOffset;
    // The material is written even when it is nullptr, as after an empty or unresolvable path, so
    // the renderer does not keep the one it had before.
    r.SetSharedMaterial(material);
    ApplyTagAndName(r.Object(), v.tag, v.name);
}

void MeshFilterSerializer::Load() {
    sharedMesh = LoadPinned<Engine::Mesh>(sharedMeshPath);
}

void MeshFilterSerializer::Unload() {
    // Gives back the one pin Load took and nulls the pointer, so a second Unload does nothing.
    ReleasePinned(sharedMesh);
}

void MeshFilterSerializer::Deserialize(Engine::Component& component) {
    // The cast is unchecked: the caller must pass a component that really is a MeshFilter.
    auto& filter = static_cast<Engine::MeshFilter&>(component);
    // Before Load, after Unload or for a missing asset this writes nullptr.
    filter.sharedMesh = sharedMesh;
    ApplyTagAndName(filter.Object(), tag, name);
}

void MeshRendererSerializer::Load() {
    additionalVertexStreams = LoadPinned<Engine::Mesh>(additionalVertexStreamsPath);
    // The base step loads the shared material; without this call ApplyRenderer would write a null
    // material.
    RendererSerializerOf::Load();
}

void MeshRendererSerializer::Unload() {
    ReleasePinned(additionalVertexStreams);
    RendererSerializerOf::Unload();
}

void MeshRendererSerializer::Deserialize(Engine::Component& component) {
    auto& r = static_cast<Engine::MeshRenderer&>(component);
    r.additionalVertexStreams = additionalVertexStreams;
    ApplyRenderer(r);
    // Overrides left on the renderer by earlier use would otherwise remain beside the values just
    // written.
    r.ClearPropertyBlocks();
}

void LightSerializer::Deserialize(Engine::Component& component) {
    auto& l = static_cast<Engine::Light&>(component);
    l.type = type;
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
    l.shadows = shadows;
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
