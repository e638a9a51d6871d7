/*
 * Writes stored camera and canvas values onto the matching engine components. Both methods
 * downcast without a check, so the caller must pair each serializer with its own component class.
 */
#include "framework/serialization/serializers/view_serializers.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar {

void CameraSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::Camera&>(component);
    c.fieldOfView = fieldOfView;
    c.nearClipPlane = nearClipPlane;
    c.farClipPlane = farClipPlane;
    c.orthographic = orthographic;
    c.orthographicSize = orthographicSize;
    c.clearFlags = static_cast<Engine::CameraClearFlags>(clearFlags);
    c.backgroundColor = backgroundColor;
    c.cullingMask = cullingMask;
    c.depth = depth;
    // Enabled after the other camera settings, so they are already in place when the camera is
    // switched on.
    c.SetEnabled(enabled);
    ApplyTagAndName(c.Object(), tag, name);
}

void CanvasSerializer::Deserialize(Engine::Component& component) {
    // The canvas record has no tag, name or enabled flag, so those stay as the object has them.
    auto& c = static_cast<Engine::Canvas&>(component);
    c.referenceResolution = referenceResolution;
    c.matchWidthOrHeight = matchWidthOrHeight;
    c.sortOrder = sortOrder;
}

}  // namespace Tolvar
