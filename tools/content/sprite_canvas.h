#pragma once
// A small vector painter for interface sprites. Shapes are signed distance functions (negative
// inside, in pixels); filling one blends its anti-aliased coverage over the canvas. The canvas is
// drawn at twice the output size and box-filtered down, so edges and thin strokes stay smooth.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace Tolvar::Tools {

using Sdf = std::function<float(Engine::Vector2)>;

namespace Shapes {
Sdf Circle(Engine::Vector2 center, float radius);
Sdf RoundedRect(Engine::Vector2 center, Engine::Vector2 halfSize, float radius);
// Any simple polygon (concave allowed), optionally rounded by `radius`.
Sdf Polygon(std::vector<Engine::Vector2> points, float radius = 0);
Sdf Capsule(Engine::Vector2 a, Engine::Vector2 b, float radius);
// Ring between radius - width/2 and radius + width/2, kept where the angle from +x (degrees,
// clockwise on screen since y points down) lies in [from, to].
Sdf Arc(Engine::Vector2 center, float radius, float width, float fromDeg, float toDeg);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Offset(Sdf a, Engine::Vector2 by);
Sdf Grow(Sdf a, float by);
}  // namespace Shapes

class SpriteCanvas {
public:
    // Width and height of the final image in pixels; painting coordinates are in those pixels
    // (x right, y down).
    SpriteCanvas(int width, int height);

    void Fill(const Sdf& shape, Engine::Color color);
    // Colour from top to bottom of the span [y0, y1].
    void FillGradient(const Sdf& shape, Engine::Color top, Engine::Color bottom, float y0, float y1);
    // Soft-edged fill: coverage fades over `softness` pixels either side of the edge.
    void FillSoft(const Sdf& shape, Engine::Color color, float softness);

    // Straight-alpha RGBA8, rows top to bottom.
    std::vector<uint8_t> Pixels() const;
    int Width() const { return width; }
    int Height() const { return height; }

private:
    template <typename ColorAt>
    void Paint(const Sdf& shape, float edge, ColorAt colorAt);

    int width, height;
    std::vector<Engine::Color> samples;  // premultiplied, at twice the size
};

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace Tolvar::Tools
