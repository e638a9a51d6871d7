#pragma once
// Haptic pulses in answer to game events, through the vibration service (which does nothing while
// vibration is switched off): a heavy one to confirm that vibration was switched on, light ones
// for small touches (sand, boost pads, cargo into the tube, buttons, coins), medium ones for
// knocks (a crash, a hard landing on the road, the ground).
#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class VibrationManager {
public:
    static void Initialize();
    static void Subscribe();

    static void OnVibrationEnabled();
    static void OnLight();
    static void OnMedium();
    static void OnCargoCollisionWithTube(float pitch);

    static void ResetForTests();

private:
    static void Link(bool on);

    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
