#pragma once
// A camera: perspective (or orthographic) projection, clear settings, culling mask by layer,
// depth order among cameras, an optional render texture target and a viewport rectangle.
// Screen points are pixels with the origin bottom-left and z = distance in front of the camera.
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix.h"

namespace Engine {

class RenderTexture;

enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height in world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;  // lower draws first
    RenderTexture* targetTexture = nullptr;
    Rect rect{0, 0, 1, 1};  // normalised viewport

    // Size of what the camera draws into: the target texture, else the screen.
    int PixelWidth() const;
    int PixelHeight() const;
    Rect PixelRect() const;
    float Aspect() const;

    Matrix4x4 WorldToCameraMatrix() const;  // view: camera space has +z forward
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjection() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    // The first live camera tagged "MainCamera", else nullptr.
    static Camera* Main();
    // Live cameras, in the order they became live.
    static const std::vector<Camera*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
