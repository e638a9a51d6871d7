#pragma once
// The device's back key (Escape on the desktop) as the game's EscapeButtonClicked, once per press.
#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class InputManager {
public:
    static void Initialize();
    static void OnUpdate();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
