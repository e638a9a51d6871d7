#pragma once
// 4x4 float matrix, column-major storage (m[column * 4 + row]), acting on column vectors.
#include <array>

#include "engine/core/quaternion.h"

namespace Engine {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Zero() {
        Matrix4x4 r;
        r.m.fill(0.0f);
        return r;
    }
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4&) const = default;
    Vector4 operator*(Vector4 v) const;

    Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
    // Left-handed view looking along +z; maps to GL clip space (-1..1 depth).
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
};

}  // namespace Engine
