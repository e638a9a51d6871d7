/*
 * Bounds-checked access to single pixels, and the conversion of a sprite's pixel rectangle to UVs.
 */
#include "engine/core/texture.h"

namespace Engine {

// Leaves the version alone, so call MarkChanged after a batch of writes.
void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const uint32_t v = c.ToRgba8();
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
    p[2] = (v >> 16) & 0xff;
    p[3] = (v >> 24) & 0xff;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color::Clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromRgba8(p[0], p[1], p[2], p[3]);
}

Rect Sprite::UvRect() const {
    // Falls back to the full UV range, which also avoids dividing by zero.
    if (!texture || texture->width == 0 || texture->height == 0)
        return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace Engine
