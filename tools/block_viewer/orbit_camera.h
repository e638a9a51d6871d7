#pragma once
// An orbit about a target point: yaw and pitch in degrees, a distance in metres. Dragging the
// pointer turns it, the wheel or a pinch moves it closer or away. Framing fits a box into the view.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace Engine {
class Transform;
}

namespace Tolvar::Tools {

struct OrbitCamera {
    Engine::Vector3 target;
    float yaw = -32.0f;   // about y; 0 looks along +z (the way a track runs)
    float pitch = 36.0f;  // down from the horizon
    float distance = 20.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float degreesPerPixel = 0.3f;

    // The tightest view of the points from the current yaw and pitch: every point inside the
    // frame (shrunk by `margin`), centred; the target is on the view axis at the points' middle.
    void Frame(const std::vector<Engine::Vector3>& points, float verticalFovDegrees, float aspect,
               float margin = 0.92f);
    void Drag(Engine::Vector2 pixels);
    // Steps as Input::ZoomDelta gives them (positive: closer).
    void Zoom(float steps);
    // Reads this frame's pointer drag and zoom from Engine::Input.
    void FollowInput();
    void Apply(Engine::Transform& camera) const;

private:
    bool dragging = false;
    Engine::Vector2 last;
};

}  // namespace Tolvar::Tools
