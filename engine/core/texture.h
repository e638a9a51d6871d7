#pragma once
// Pixels on the CPU (RGBA8, rows bottom to top as GL expects); the renderer uploads by version.
// Sprites are rectangles of a texture with a pivot and nine-slice borders.
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool mipmaps = false;

    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * h * 4, 0);
        MarkChanged();
    }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void MarkChanged() { ++version; }
    uint32_t Version() const { return version; }

private:
    uint32_t version = 1;
};

class Sprite : public Asset {
public:
    Texture* texture = nullptr;
    Rect rect;                  // in texture pixels
    Vector2 pivot{0.5f, 0.5f};  // normalised within rect
    Vector4 border;             // nine-slice borders in pixels: left, bottom, right, top
    float pixelsPerUnit = 100.0f;

    // UV rectangle of the sprite within its texture (0..1).
    Rect UvRect() const;
};

}  // namespace Engine
