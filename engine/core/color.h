/*
 * Small value types for colour, a 2D rectangle and a 3D box. Colour arithmetic treats alpha like
 * the other channels and does not clamp, so intermediate results may leave 0..1; limits apply to
 * the Lerp factor and when packing to bytes. Rect stores a corner and a size, Bounds a centre and
 * half extents, and both derive their corners on request.
 */
#pragma once
// Linear RGBA colour with float channels in 0..1, and simple geometric records.
#include <cstdint>

#include "engine/core/vector.h"

namespace Engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // A factor outside 0..1 gives an end colour, not an extrapolated one.
    static Color Lerp(Color x, Color y, float k) { return x + (y - x) * Mathf::Clamp01(k); }
    // 8-bit RGBA packed little-endian (r in the lowest byte).
    uint32_t ToRgba8() const {
        // Clamping keeps a channel from spilling into its neighbour's bits, and adding 0.5 rounds
        // to nearest: 0.5 becomes 127.5 + 0.5 = 128.
        auto c = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }
    static constexpr Color FromRgba8(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA"; returns false for anything else.
    static bool FromHex(const char* text, Color& out);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
};

// Axis-aligned rectangle: position of the minimum corner plus size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // Edges count as inside, so a point on the border shared by two touching rectangles is in
    // both.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Exact float comparison; DrawList2D::AddQuad uses it to decide whether two clip rectangles
    // match.
    constexpr bool operator==(const Rect&) const = default;
};

// Axis-aligned box by centre and half extents.
struct Bounds {
    Vector3 center;
    // Half the size on each axis: extents of 1 make a box 2 wide.
    Vector3 extents;
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void Encapsulate(Vector3 p);
    bool Contains(Vector3 p) const;
};

}  // namespace Engine
