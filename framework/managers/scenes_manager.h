#pragma once
// The fixed scene, built once when the application has loaded: the main camera, the canvas,
// every template under "Misc", and every presentation under the canvas by orderInParent.
// CameraManager and CanvasManager hold the two entities everything else reaches them through.
#include "framework/entities/camera.h"

namespace Tolvar::Managers {

class CameraManager {
public:
    static inline Entities::Camera* camera = nullptr;
};

class CanvasManager {
public:
    static inline Entities::Canvas* canvas = nullptr;
    // Subscribes OnApplicationStarted (once).
    static void Initialize();
    // The engine's canvas is a screen-space overlay, drawn after the camera that renders the
    // world, so there is no camera to hand it; kept for the start-up order.
    static void OnApplicationStarted();
};

class ScenesManager {
public:
    static constexpr const char* cameraTemplatePath = "Cameras/camera.main";
    static constexpr const char* miscFolder = "Misc";

    // Subscribes OnApplicationLoaded (once).
    static void Initialize();
    static void OnApplicationLoaded();
    static void ResetForTests();
};

}  // namespace Tolvar::Managers
