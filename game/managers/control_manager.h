#pragma once
// Whether the user's touches drive the car. So far the switches the car and the boosts use; the
// touch bookkeeping and its event handlers join here with the touch control.
#include "game/events/events.h"

namespace Tolvar::Application::Managers {

class ControlManager {
public:
    static inline bool isControlEnabled = false;
    static inline bool isPointerDown = false;
    static inline bool isControlDisabledByLogic = false;

    // `restore`: a finger held (or lifted) while control was away takes effect at once.
    static void EnableControl(bool restore) {
        isControlEnabled = true;
        Events::ControlEnabled.Call(restore);
    }
    static void DisableControl() { isControlEnabled = false; }
    static bool IsControlEnabled() { return isControlEnabled; }
    static bool IsPointerDown() { return isPointerDown; }
    static bool IsControlDisabledByLogic() { return isControlDisabledByLogic; }
};

}  // namespace Tolvar::Application::Managers
