/*
 * Turns camera settings into matrices, pixel rectangles and conversions between world, viewport
 * and screen points. Results are computed on request from the fields and the transform, so a
 * changed field takes effect at the next call. Screen conversions go through the viewport ones and
 * add or remove the pixel rectangle. Enabling and disabling cameras maintains one shared list,
 * which the main camera lookup searches.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_texture.h"

namespace Engine {

namespace {
// A function-local static is built on first use, so the order in which other statics are
// initialised does not matter. The list does not own its cameras.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

const std::vector<Camera*>& Camera::All() {
    return LiveCameras();
}

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}
void Camera::OnDisable() {
    auto& v = LiveCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// With several tagged cameras the one enabled earliest wins; disabling and enabling it again moves
// it behind the others.
Camera* Camera::Main() {
    for (Camera* c : LiveCameras())
        if (c->Object().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

int Camera::PixelWidth() const {
    const int full = targetTexture ? targetTexture->width : Screen::Width();
    // At least one pixel, so Aspect never divides by zero.
    return std::max(1, static_cast<int>(std::lround(full * rect.width)));
}
int Camera::PixelHeight() const {
    const int full = targetTexture ? targetTexture->height : Screen::Height();
    return std::max(1, static_cast<int>(std::lround(full * rect.height)));
}
Rect Camera::PixelRect() const {
    const float fw = static_cast<float>(targetTexture ? targetTexture->width : Screen::Width());
    const float fh = static_cast<float>(targetTexture ? targetTexture->height : Screen::Height());
    // Only the size is rounded: x 0.25 and width 0.5 of 333 pixels give 83.25 and 167.
    return {rect.x * fw, rect.y * fh, static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight())};
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Scale never affects the view.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * Aspect();
        return Matrix4x4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    // In perspective a point level with the camera has w near 0; the substitute keeps the division
    // finite.
    const float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, z = viewport.z;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * Aspect(), ny * orthographicSize, z};
    } else {
        // Half the view's height at distance 1. With a 90 degree field t is 1, so viewport y 0.75
        // at z 10 lies 5 units above the axis.
        const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        view = {nx * z * t * Aspect(), ny * z * t, z};
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = PixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    // Two depths one unit apart give the direction in both projections, and the ray starts on the
    // near plane, not at the camera's position.
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Rect r = PixelRect();
    return ViewportPointToRay({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height});
}

}  // namespace Engine
