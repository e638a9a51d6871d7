#pragma once
// The device's rumble motor, where one exists (a game controller's or a phone's). Opened on
// first use; without a haptic device every call does nothing and Available() is false.
#include <cstdint>

namespace Engine {

class Haptics {
public:
    static bool Available();
    // A pulse of `strength` (0..1, clamped) for `milliseconds`.
    static void Rumble(float strength, uint32_t milliseconds);
    // Releases the device (the next use opens it again).
    static void Close();
};

}  // namespace Engine
