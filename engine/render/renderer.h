#pragma once
// Renderer components shared state (materials per sub-mesh, shadows, visibility, overrides),
// MeshFilter (which mesh) and MeshRenderer (draws the filter's mesh). All plain data: they work
// the same with or without GL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/mesh.h"
#include "engine/render/material.h"

namespace Engine {

enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// What a renderer draws, fixed by its class when it is made, so drawing never asks the type.
enum class RendererKind : uint8_t { Other, Mesh, Sprite, Line, Trail, Particles, Text };

class Renderer : public Component {
public:
    // One material per sub-mesh; the last one repeats for any further sub-meshes.
    std::vector<Material*> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    bool forceRenderingOff = false;  // hidden while staying enabled
    uint32_t renderingLayerMask = 1;
    int rendererPriority = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    int lightmapIndex = -1;
    int realtimeLightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    Vector4 realtimeLightmapScaleOffset{1, 1, 0, 0};
    int motionVectorGenerationMode = 0;
    int lightProbeUsage = 0;
    int reflectionProbeUsage = 0;
    bool allowOcclusionWhenDynamic = true;

    Material* SharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(Material* m);
    Material* MaterialAt(size_t subMesh) const;
    bool IsVisible() const { return IsActiveAndEnabled() && !forceRenderingOff; }

    // Whole-renderer overrides, copied in and out like the usual property block API.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    // Overrides for one material slot only.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const { return !block.IsEmpty(); }
    void ClearPropertyBlock() { block.Clear(); }
    void ClearPropertyBlocks();  // the whole-renderer block and every slot's
    const MaterialPropertyBlock& PropertyBlock() const { return block; }
    const MaterialPropertyBlock* SlotPropertyBlock(size_t index) const;

    // Live renderers of every scene, in the order they became live.
    static const std::vector<Renderer*>& All();
    void OnEnable() override;
    void OnDisable() override;

    RendererKind DrawKind() const { return drawKind; }

protected:
    RendererKind drawKind = RendererKind::Other;

private:
    friend class RenderIndex;
    MaterialPropertyBlock block;
    std::vector<MaterialPropertyBlock> slotBlocks;
    int32_t indexSlot = -1;  // entry in the renderer's index while live
};

// Which mesh the object's MeshRenderer draws. Swapping `sharedMesh` or editing the mesh (then
// Mesh::MarkChanged) is picked up at the next frame.
class MeshFilter : public Component {
public:
    Mesh* sharedMesh = nullptr;
    void Awake() override;
    void OnDestroy() override;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() { drawKind = RendererKind::Mesh; }
    Mesh* additionalVertexStreams = nullptr;
    // World-space bounds of the filter's mesh (empty bounds at the position without one).
    Bounds WorldBounds() const;
};

}  // namespace Engine
