/*
 * Turns a text component into world-space quads and supplies the material they are drawn with. The
 * two hook functions are the way in: they cast the renderer to TextMesh, which refreshes its
 * cached layout or atlas texture on demand, so changing a public field needs no notification. The
 * casts are unchecked, so a renderer of another kind must not be passed.
 */
#include "engine/render/text_mesh.h"

#include "engine/core/scene_object.h"
#include "engine/render/text_mesh_hook.h"

namespace Engine {

TextMesh::TextMesh() {
    drawKind = RendererKind::Text;
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
    ownMaterial.blend = BlendMode::Alpha;
    ownMaterial.renderQueue = 3000;
    ownMaterial.doubleSided = true;
}

const TextLayout& TextMesh::Layout() {
    if (!font) {
        layout.Clear();
        return layout;
    }
    // A negative fontSize falls back to the font's pixel size just as 0 does.
    const float size = fontSize > 0 ? static_cast<float>(fontSize) : static_cast<float>(font->PixelSize());
    // Laying out is the costly part, so the inputs of the last run are compared first. The atlas
    // generation is among them because the UVs stored in the quads belong to one state of the
    // atlas.
    if (laidFont != font || laidText != text || laidSize != size || laidSpacing != lineSpacing ||
        laidAnchor != anchor || laidGeneration != font->AtlasGeneration()) {
        TextSettings s;
        s.size = size;
        s.alignment = anchor;
        s.lineSpacing = lineSpacing;
        LayoutText(*font, text, s, layout);
        // Laying out may have grown the atlas; the next call notices and lays out again.
        laidFont = font;
        laidText = text;
        laidSize = size;
        laidSpacing = lineSpacing;
        laidAnchor = anchor;
        laidGeneration = layout.atlasGeneration;
    }
    return layout;
}

// The texture is compared on each call, so swapping the font takes effect at the next draw without
// touching the material otherwise.
const Material& TextMesh::TextMaterial() {
    if (font && ownMaterial.GetTexture("_BaseMap") != &font->Atlas())
        ownMaterial.SetTexture("_BaseMap", &font->Atlas());
    return ownMaterial;
}

bool AppendTextMeshGeometry(const Renderer& r, std::vector<GlBackend::Vertex>& vertices,
                            std::vector<uint32_t>& indices) {
    // Called for text renderers only (the index knows each renderer's kind).
    auto* tm = const_cast<TextMesh*>(static_cast<const TextMesh*>(&r));
    const TextLayout& l = tm->Layout();
    const Matrix4x4& m = tm->GetTransform().LocalToWorldMatrix();
    const float k = tm->characterSize * 0.01f;
    const uint32_t col = tm->color.ToRgba8();
    // The normal points against the object's forward axis, towards a viewer who looks along it.
    const Vector3 normal = -tm->GetTransform().Forward();
    for (const GlyphQuad& q : l.quads) {
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        const Vector3 c[4] = {{q.min.x * k, q.min.y * k, tm->offsetZ},
                              {q.min.x * k, q.max.y * k, tm->offsetZ},
                              {q.max.x * k, q.max.y * k, tm->offsetZ},
                              {q.max.x * k, q.min.y * k, tm->offsetZ}};
        // Same corner order as the positions: min, then max y, then both max, then max x.
        const Vector2 uv[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
        for (int i = 0; i < 4; ++i) vertices.push_back({m.MultiplyPoint3x4(c[i]), normal, uv[i], col});
        // Indices count from the vertices already in the shared list: with 8 present, the quad
        // becomes 8, 9, 10 and 8, 10, 11.
        const uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        indices.insert(indices.end(), idx, idx + 6);
    }
    return true;
}

const Material* TextMeshDefaultMaterial(const Renderer& r) {
    auto* tm = const_cast<TextMesh*>(static_cast<const TextMesh*>(&r));
    return &tm->TextMaterial();
}

void RegisterTextMeshKind() {
    ComponentKinds::Register<TextMesh>();
}

}  // namespace Engine
