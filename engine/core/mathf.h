#pragma once
// Scalar helpers with the exact semantics the game relies on.
#include <algorithm>
#include <cmath>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

// a + (b - a) * clamp(k, 0, 1)
inline float Lerp(float a, float b, float k) {
    return a + (b - a) * Clamp01(k);
}
inline float LerpUnclamped(float a, float b, float k) {
    return a + (b - a) * k;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// Wraps to [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}

// Interpolates along the shorter arc.
inline float LerpAngle(float a, float b, float k) {
    return a + DeltaAngle(a, b) * Clamp01(k);
}

// Hermite between from and to: 3u^2 - 2u^3 with u = clamp(t, 0, 1).
inline float SmoothStep(float from, float to, float t) {
    const float u = Clamp01(t);
    const float s = u * u * (3.0f - 2.0f * u);
    return from + (to - from) * s;
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

}  // namespace Engine::Mathf
