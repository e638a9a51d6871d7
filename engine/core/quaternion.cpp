/*
 * Builds, blends and converts rotations. Most results pass through Normalized, because rotating a
 * vector assumes unit length. A quaternion and its negation describe the same rotation, so the
 * blends and Angle deal with the sign before using a dot product. RotateTowards is built on Angle
 * and SlerpUnclamped, and EulerAngles undoes the order that Euler composes.
 */
#include "engine/core/quaternion.h"

#include <cmath>

namespace Engine {

// Two cross products replace the full q * v * inverse(q). There is no division by the length, so a
// non-unit quaternion would distort the vector.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

// The axis may have any length; a zero one gives the identity. Half the angle goes in because the
// quaternion acts twice on a vector: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() < 1e-12f)
        return Identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
           AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::Normalized() const {
    const float sq = x * x + y * y + z * z + w * w;
    if (std::fabs(sq - 1.0f) < 1e-6f)
        return *this;  // already unit: the common case
    const float m = std::sqrt(sq);
    if (m < 1e-12f)
        return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f)
        return Identity();
    // Up need not be perpendicular to forward: right comes from up x f, and the true up is rebuilt
    // below as f x r. A zero up vector also ends in the fallback.
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Forward is parallel to up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Forward(), f);
    }
    r = r.Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch computes the largest component first and divides by it, which avoids dividing by
    // something near zero. The identity has trace 3, so s = 4 and w = 1. A half turn about y has
    // trace -1 and m11 = 1, so the third branch gives s = 4 and y = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized(), b = to.Normalized();
    const float d = Vector3::Dot(a, b);
    if (d > 0.999999f)
        return Identity();
    // For opposite vectors both the cross product and 1 + d vanish, so any perpendicular axis
    // serves for a half turn. Right is tried first, and Up when the vector itself lies along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the dot product before normalizing halves the angle without trigonometry. From
    // +x to +y, (0, 0, 1, 1) becomes (0, 0, 0.7071, 0.7071), a quarter turn about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

// The absolute value picks the shorter way round, so the result lies in 0..180. Angles below
// roughly 0.16 degrees read as exactly 0, which makes RotateTowards snap to its target.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(Mathf::Clamp(d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float d = Dot(a, b);
    // A negative dot means the blend would take the long way; negating b keeps its rotation but
    // shortens the path.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The sine of a tiny theta would make the weights below unstable, and a straight blend is
    // practically the same over so short an arc.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, bIn) < 0.0f ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

// Turns the step into a fraction of the remaining angle: 30 of 90 degrees gives t = 1/3, and the
// cap at 1 prevents overshoot. A negative step rotates away from the target. The early return also
// avoids dividing by zero.
Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < 1e-6f)
        return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix rows for R = Ry * Rx * Rz.
    const Quaternion q = Normalized();
    const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    float ex, ey, ez;
    // r12 is minus the sine of the x angle. Rounding can push it slightly past 1, where asin would
    // return NaN.
    const float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    ex = std::asin(sx);
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // With x near 90 or 270 degrees, y and z turn about the same axis and both atan2 inputs
        // above fade to zero. Z is fixed at 0 and y takes the whole turn.
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = Mathf::Repeat(d, 360.0f);
        // -30 becomes 330. Values a hair under 360 are rounding noise around zero, so they
        // collapse to 0.
        return d >= 359.9999f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace Engine
