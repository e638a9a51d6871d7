#pragma once
// Whether the user's touches drive the car. A finger on the touch surface is tracked always;
// it drives only while control is available: enabled (a new player, a lift or a scenario stop
// giving it back), in the Game state, with the cargo loaded. Lifts and scenario stops also mark
// control as taken by logic, which the hold boost reads.
#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class ControlManager {
public:
    static inline bool isControlEnabled = false;
    static inline bool isPointerDown = false;
    static inline bool isControlDisabledByLogic = false;

    static void Initialize();

    // `restore`: a finger held (or lifted) while control was away takes effect at once.
    static void EnableControl(bool restore);
    static void DisableControl() { isControlEnabled = false; }
    static bool IsControlEnabled() { return isControlEnabled; }
    static bool IsPointerDown() { return isPointerDown; }
    static bool IsControlDisabledByLogic() { return isControlDisabledByLogic; }
    static bool IsControlAvailable();

    static void OnPreReset() { isControlDisabledByLogic = false; }
    static void OnPointerDown() { isPointerDown = true; }
    static void OnPointerUp() { isPointerDown = false; }
    static void OnPlayerCreated() { EnableControl(false); }
    static void OnDisabledByLogic() { isControlDisabledByLogic = true; }
    static void OnEnabledByLogic() { isControlDisabledByLogic = false; }
    // Puts the touch surface under the interface root (after the canvas exists).
    static void OnApplicationStarted();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
