#include "tools/block_viewer/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"

namespace Tolvar::Tools {

using Engine::Vector3;

void OrbitCamera::Frame(const std::vector<Vector3>& points, float verticalFovDegrees, float aspect,
                        float margin) {
    if (points.empty())
        return;
    const Engine::Quaternion q = Engine::Quaternion::Euler(pitch, yaw, 0);
    const Vector3 right = q * Vector3::Right(), up = q * Vector3::Up(), forward = q * Vector3::Forward();
    const float tanV = std::tan(verticalFovDegrees * 0.5f * Engine::Mathf::Deg2Rad) * margin;
    const float tanH = tanV * aspect;
    // Each side of the view is a plane through the camera; the camera sits where the planes
    // pushed onto the outermost points meet (coordinates along right, up and forward).
    float left = -1e30f, rightEdge = 1e30f, bottom = -1e30f, top = 1e30f, nearest = 1e30f, farthest = -1e30f;
    for (const Vector3& p : points) {
        const float x = Vector3::Dot(p, right), y = Vector3::Dot(p, up), z = Vector3::Dot(p, forward);
        left = std::max(left, x - tanH * z);
        rightEdge = std::min(rightEdge, x + tanH * z);
        bottom = std::max(bottom, y - tanV * z);
        top = std::min(top, y + tanV * z);
        nearest = std::min(nearest, z);
        farthest = std::max(farthest, z);
    }
    const float cameraZ =
        std::min({(rightEdge - left) / (2 * tanH), (top - bottom) / (2 * tanV), nearest - 0.5f});
    // The axis that did not decide the distance has room to spare: centre it at that distance.
    auto centre = [&](const Vector3& axis) {
        float low = -1e6f, high = 1e6f;
        for (int i = 0; i < 60; ++i) {
            const float c = (low + high) * 0.5f;
            float above = -1e30f, below = -1e30f;
            for (const Vector3& p : points) {
                const float slope = (Vector3::Dot(p, axis) - c) / (Vector3::Dot(p, forward) - cameraZ);
                above = std::max(above, slope);
                below = std::max(below, -slope);
            }
            (above > below ? low : high) = c;
        }
        return (low + high) * 0.5f;
    };
    const Vector3 camera = right * centre(right) + up * centre(up) + forward * cameraZ;
    distance = (nearest + farthest) * 0.5f - cameraZ;
    target = camera + forward * distance;
    minDistance = std::max(0.5f, distance * 0.15f);
    maxDistance = distance * 6.0f;
}

void OrbitCamera::Drag(Engine::Vector2 pixels) {
    yaw += pixels.x * degreesPerPixel;
    pitch = std::clamp(pitch - pixels.y * degreesPerPixel, -10.0f, 89.0f);
}

void OrbitCamera::Zoom(float steps) {
    distance = std::clamp(distance * std::pow(0.88f, steps), minDistance, maxDistance);
}

void OrbitCamera::FollowInput() {
    const Engine::Vector2 p = Engine::Input::PointerPosition();
    if (Engine::Input::ZoomDelta() != 0.0f) {
        // A pinch also moves the first finger: zoom only, and drag on from where it is now.
        Zoom(Engine::Input::ZoomDelta());
        last = p;
        return;
    }
    if (Engine::Input::PointerDownThisFrame()) {
        dragging = true;
        last = p;
    }
    if (dragging && Engine::Input::PointerHeld()) {
        Drag({p.x - last.x, p.y - last.y});
        last = p;
    }
    if (!Engine::Input::PointerHeld())
        dragging = false;
}

void OrbitCamera::Apply(Engine::Transform& camera) const {
    const Engine::Quaternion q = Engine::Quaternion::Euler(pitch, yaw, 0);
    camera.SetPositionAndRotation(target - (q * Vector3::Forward()) * distance, q);
}

}  // namespace Tolvar::Tools
