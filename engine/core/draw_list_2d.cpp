#include "engine/core/draw_list_2d.h"

namespace Engine {

void DrawList2D::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], uint32_t color,
                         const Texture* texture, bool alphaTexture, const Rect* clipRect) {
    const bool clip = clipRect != nullptr;
    const Rect r = clip ? *clipRect : Rect{};
    if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip ||
        commands.back().alphaTexture != alphaTexture || (clip && !(commands.back().clipRect == r))) {
        commands.push_back({texture, static_cast<uint32_t>(indices.size()), 0, clip, r, alphaTexture});
    }
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), quad, quad + 6);
    commands.back().indexCount += 6;
}

}  // namespace Engine
