/*
 * Plain value types for vector arithmetic: operators work component by component, and the static
 * helpers build on them and on Magnitude, SqrMagnitude and Dot. Components start at zero, and
 * nothing here allocates or shares state. Helpers that divide by a length first compare it with a
 * small threshold, so degenerate input gives a defined result instead of NaN. Vector2 widens to
 * Vector3 implicitly, while the way back has to be spelled out because it loses z.
 */
#pragma once
// 2, 3 and 4 component float vectors. Coordinates are left-handed: x right, y up, z forward.
#include <cmath>

#include "engine/core/mathf.h"

namespace Engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vector2 operator/(float k) const { return {x / k, y / k}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // k is a copy, so v *= v.x scales both components by the old x.
    Vector2& operator*=(float k) {
        x *= k;
        y *= k;
        return *this;
    }
    // Exact comparison of each component with no tolerance, so results that differ only by
    // rounding are unequal, and a NaN component makes a vector unequal to itself.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // A length of 1e-5 or less gives the zero vector, so callers can't assume the result has
        // length 1. (3, 4) has length 5 and becomes (0.6, 0.8).
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float k) { return a + (b - a) * Mathf::Clamp01(k); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};
constexpr Vector2 operator*(float k, Vector2 v) {
    return v * k;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 can be passed wherever a Vector3 is expected, landing
    // on the z = 0 plane.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vector3 operator/(float k) const { return {x / k, y / k, z / k}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float k) {
        x *= k;
        y *= k;
        z *= k;
        return *this;
    }
    // Taking k by value matters for v /= v.x: (2, 4, 6) becomes (1, 2, 3), whereas a reference
    // would see x change to 1 after the first division.
    Vector3& operator/=(float k) {
        x /= k;
        y /= k;
        z /= k;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    // There is no range check: any index other than 0 or 1 reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping a and b flips the sign. Cross(Right(), Up()) is (0, 0, 1),
    // which is Forward().
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float k) { return a + (b - a) * Mathf::Clamp01(k); }
    // k is used as it is, so values outside 0..1 extrapolate: from x = 0 to x = 10 with k = 1.5
    // gives 15.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float k) { return a + (b - a) * k; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // onNormal need not be unit length, because dividing by its squared length cancels the scale.
    // Projecting (3, 4, 0) on (2, 0, 0) gives 6 / 4 = 1.5 times the normal, or (3, 0, 0). A
    // near-zero normal gives zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sq = onNormal.SqrMagnitude();
        return sq < 1e-12f ? Vector3{} : onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part along the normal, so (3, 4, 0) with normal (2, 0, 0) leaves (0, 4, 0). With
    // a near-zero normal v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sq = v.SqrMagnitude();
        // Comparing squares spares short vectors the square root. (3, 4, 0) with a limit of 2 has
        // 25 > 4 and becomes (1.2, 1.6, 0).
        return sq > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.Magnitude();
        // Returning target itself once it is within reach prevents overshoot and lets callers
        // compare for equality on arrival. From the origin to (10, 0, 0) with a step of 3 gives
        // (3, 0, 0). A negative maxDelta moves away from target, and the second test then avoids
        // dividing by zero when the points coincide.
        return (m <= maxDelta || m < 1e-12f) ? target : current + d / m * maxDelta;
    }
    // Unsigned angle between two vectors in degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to) {
        // One square root of the product gives both lengths multiplied, so neither input has to be
        // normalized.
        const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f)
            return 0.0f;
        // Rounding can push the cosine of nearly parallel vectors just past 1, where acos returns
        // NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Signed angle about an axis in degrees, -180..180.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        const float a = Angle(from, to);
        // The axis only decides the sign; the size is still the full angle between the vectors,
        // not the angle projected around the axis. From Forward() to Right() about Up() the cross
        // product is (0, 1, 0), giving +90. Exactly opposite vectors have a zero cross product and
        // give +180.
        return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
};
constexpr Vector3 operator*(float k, Vector3 v) {
    return v * k;
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float k) const { return {x * k, y * k, z * k, w * k}; }
    constexpr bool operator==(const Vector4&) const = default;
    // Drops w without dividing by it, so (2, 4, 6, 2) gives (2, 4, 6).
    constexpr Vector3 Xyz() const { return {x, y, z}; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float k) { return a + (b - a) * Mathf::Clamp01(k); }
};

}  // namespace Engine
