#include "tools/block_viewer/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"

namespace Tolvar::Tools {

using Engine::Vector3;

void OrbitCamera::Frame(const Engine::Bounds& box, float verticalFovDegrees, float aspect, float margin) {
    target = box.center;
    const Engine::Quaternion q = Engine::Quaternion::Euler(pitch, yaw, 0);
    const Vector3 right = q * Vector3::Right(), up = q * Vector3::Up(), forward = q * Vector3::Forward();
    const float tanV = std::tan(verticalFovDegrees * 0.5f * Engine::Mathf::Deg2Rad) * margin;
    const float tanH = tanV * aspect;
    float needed = 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{i & 1 ? box.extents.x : -box.extents.x, i & 2 ? box.extents.y : -box.extents.y,
                             i & 4 ? box.extents.z : -box.extents.z};
        const float z = Vector3::Dot(corner, forward);
        needed = std::max({needed, std::fabs(Vector3::Dot(corner, right)) / tanH - z,
                           std::fabs(Vector3::Dot(corner, up)) / tanV - z});
    }
    distance = needed;
    minDistance = std::max(0.5f, needed * 0.15f);
    maxDistance = needed * 6.0f;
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
