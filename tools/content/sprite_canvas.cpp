/*
 * Paints shapes given as distance functions into an oversampled buffer and turns the result into
 * PNG bytes. The Shapes functions return closures that own copies of their inputs, so they can be
 * nested and outlive their arguments. The Fill methods choose an edge width and a colour rule and
 * leave the work to Paint, which blends over what is already there, so call order is stacking
 * order. Pixels then averages the samples into the layout EncodePng takes.
 */
#include "tools/content/sprite_canvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;

namespace {
// Samples along each axis of an output pixel, so 2 gives four samples a pixel and 1 / kScale is
// the width of one sample.
constexpr int kScale = 2;
float Length(Vector2 v) {
    return v.Magnitude();
}
}  // namespace

namespace Shapes {

Sdf Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Length(p - c) - r; };
}

Sdf RoundedRect(Vector2 c, Vector2 h, float r) {
    // The corner arcs must fit in the box: half size (10, 4) with radius 6 is cut to 4, which
    // makes a pill.
    r = std::min({r, h.x, h.y});
    return [=](Vector2 p) {
        // q is measured from the centre of the corner arc. For half size (10, 4), radius 4 and a
        // point 12 to the right of c, q is (6, 0) and the result 6 + 0 - 4 = 2, two pixels
        // outside.
        const Vector2 q{std::fabs(p.x - c.x) - h.x + r, std::fabs(p.y - c.y) - h.y + r};
        const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Sdf Polygon(std::vector<Vector2> v, float radius) {
    // Shrink then round, so the rounded shape keeps the given outline size.
    return [v = std::move(v), radius](Vector2 p) {
        // Distances stay squared until one root at the end. At least one point is needed, and
        // neighbouring points must differ, as an edge of zero length divides by zero.
        float d = Vector2::Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vector2 e = v[j] - v[i], w = p - v[i];
            const float t = std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.0f, 1.0f);
            const Vector2 b = w - e * t;
            d = std::min(d, Vector2::Dot(b, b));
            // Each edge that crosses the horizontal ray from p flips the sign, whichever way the
            // edge runs, so winding order does not matter. An odd number of crossings leaves s
            // negative, meaning inside.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d) - radius;
    };
}

Sdf Capsule(Vector2 a, Vector2 b, float r) {
    return [=](Vector2 p) {
        const Vector2 pa = p - a, ba = b - a;
        // Clamping keeps the nearest point on the segment, which gives the round ends. The points
        // a and b must differ, or this divides by zero.
        const float t = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.0f, 1.0f);
        return Length(pa - ba * t) - r;
    };
}

Sdf Arc(Vector2 c, float r, float w, float fromDeg, float toDeg) {
    const float mid = (fromDeg + toDeg) * 0.5f * Engine::Mathf::Deg2Rad;
    const float half = (toDeg - fromDeg) * 0.5f * Engine::Mathf::Deg2Rad;
    return [=](Vector2 p) {
        // Rotate so the arc is centred on +x, then measure to the ring or to the nearer end cap.
        const Vector2 d = p - c;
        const Vector2 q{d.x * std::cos(mid) + d.y * std::sin(mid),
                        -d.x * std::sin(mid) + d.y * std::cos(mid)};
        // Folding y makes the arc symmetric, so one angle test and one cap serve both ends. The
        // caps are round and reach half the width beyond the given angles.
        const float angle = std::atan2(std::fabs(q.y), q.x);
        if (angle <= half)
            return std::fabs(Length(q) - r) - w * 0.5f;
        const Vector2 end{r * std::cos(half), r * std::sin(half)};
        return Length(Vector2{q.x, std::fabs(q.y)} - end) - w * 0.5f;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside, so the larger value is negative only inside a and
    // outside b.
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
Sdf Offset(Sdf a, Vector2 by) {
    return [=](Vector2 p) { return a(p - by); };
}
Sdf Grow(Sdf a, float by) {
    return [=](Vector2 p) { return a(p) - by; };
}

}  // namespace Shapes

SpriteCanvas::SpriteCanvas(int w, int h)
    : width(w), height(h), samples(static_cast<size_t>(w) * h * kScale * kScale, Color{0, 0, 0, 0}) {}

template <typename ColorAt>
void SpriteCanvas::Paint(const Sdf& shape, float edge, ColorAt colorAt) {
    const int sw = width * kScale, sh = height * kScale;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            // Samples sit at their centres: columns 0 and 1 lie at 0.25 and 0.75 of the first
            // output pixel.
            const Vector2 p{(x + 0.5f) / kScale, (y + 0.5f) / kScale};
            const float d = shape(p);
            // Coverage ramps over `edge` output pixels centred on the outline.
            const float coverage = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
            if (coverage <= 0)
                continue;
            const Color c = colorAt(p);
            const float a = c.a * coverage;
            Color& dst = samples[static_cast<size_t>(y) * sw + x];
            dst = Color{c.r * a, c.g * a, c.b * a, a} + dst * (1.0f - a);
        }
}

void SpriteCanvas::Fill(const Sdf& shape, Color color) {
    Paint(shape, 1.0f / kScale, [&](Vector2) { return color; });
}

void SpriteCanvas::FillGradient(const Sdf& shape, Color top, Color bottom, float y0, float y1) {
    Paint(shape, 1.0f / kScale,
          [&](Vector2 p) { return Color::Lerp(top, bottom, (p.y - y0) / std::max(y1 - y0, 1e-3f)); });
}

void SpriteCanvas::FillSoft(const Sdf& shape, Color color, float softness) {
    // The ramp is centred on the outline, so a softness of 3 needs a width of 6. The lower bound
    // keeps the width above zero, since Paint divides by it.
    Paint(shape, std::max(softness * 2.0f, 1.0f / kScale), [&](Vector2) { return color; });
}

std::vector<uint8_t> SpriteCanvas::Pixels() const {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    const int sw = width * kScale;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color sum{0, 0, 0, 0};
            for (int j = 0; j < kScale; ++j)
                for (int i = 0; i < kScale; ++i)
                    sum = sum + samples[static_cast<size_t>(y * kScale + j) * sw + x * kScale + i];
            sum = sum * (1.0f / (kScale * kScale));
            const float a = sum.a;
            // Averaging premultiplied samples keeps clear ones from darkening edges: two opaque
            // red and two empty samples give (0.5, 0, 0, 0.5), and dividing by alpha restores full
            // red at half alpha.
            const Color straight = a > 1e-6f ? Color{sum.r / a, sum.g / a, sum.b / a, a} : Color{0, 0, 0, 0};
            const uint32_t rgba = straight.ToRgba8();
            for (int k = 0; k < 4; ++k)
                out[(static_cast<size_t>(y) * width + x) * 4 + k] = static_cast<uint8_t>(rgba >> (8 * k));
        }
    return out;
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    // The writer hands its output to the callback, which appends it to out through the context
    // pointer. The rgba buffer must hold width * height * 4 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

}  // namespace Tolvar::Tools
