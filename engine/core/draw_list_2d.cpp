/*
 * Appends quads to the shared vertex and index arrays and extends the last draw command where it
 * can, opening a new one only when clip, texture or texture kind forces it.
 */
#include "engine/core/draw_list_2d.h"

namespace Engine {

void DrawList2D::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], uint32_t color,
                         const Texture* texture, bool alphaTexture, const Rect* clipRect) {
    const bool clip = clipRect != nullptr;
    const Rect r = clip ? *clipRect : Rect{};
    DrawCommand2D* last = commands.empty() ? nullptr : &commands.back();
    // The rectangles matter only when both clip. With no previous command this is false, so a new
    // one is opened below.
    const bool sameClip = last && last->clip == clip && (!clip || last->clipRect == r);
    if (sameClip && texture && !last->texture) {
        last->texture = texture;  // the plain quads so far draw the same under any texture
        last->alphaTexture = alphaTexture;
    } else if (!sameClip || (texture && (last->texture != texture || last->alphaTexture != alphaTexture))) {
        // Starts at the current end of the indices with a count of 0; the last line adds this
        // quad's six.
        commands.push_back({texture, static_cast<uint32_t>(indices.size()), 0, clip, r, alphaTexture});
    }
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const Vector2 plain{PlainUv, PlainUv};
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], texture ? uvs[i] : plain, color});
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), quad, quad + 6);
    commands.back().indexCount += 6;
}

}  // namespace Engine
