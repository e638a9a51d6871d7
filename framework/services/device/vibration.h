#pragma once
// The device's vibration: a persisted switch ("states.vibration", read at first use) and the
// operation slots a platform binding fills. Vibrate does nothing unless the switch is Enabled;
// without a binding it does nothing either, and IsAvailable() is false.
#include <cstdint>

#include "framework/services/bridge/slot.h"
#include "framework/services/device/switch_state.h"

namespace Tolvar {

class Vibration {
public:
    using State = SwitchState::State;
    enum class Style : int32_t { Light = 0, Medium = 1, Heavy = 2 };

    // Slots (filled at the registration stage).
    static inline ActionSlot<void(Style)> vibrate;
    static inline QuerySlot<bool()> isAvailable;

    // Reads the switch (once).
    static void Initialize();

    static void Vibrate(Style style);
    static bool IsAvailable();
    static State GetState();
    static State ChangeState(State state);
    static State ToggleState();

    static void ResetForTests();
};

}  // namespace Tolvar
