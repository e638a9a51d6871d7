#pragma once
// The device's gyroscope: a persisted switch ("states.gyroscope", read at first use) and the
// slots of a platform that has one. Unbound (a desktop has none), IsAvailable() is false and
// the rotation rate is zero; while the switch is Disabled the rotation rate is zero as well.
#include "engine/core/vector.h"
#include "framework/services/bridge/slot.h"
#include "framework/services/device/switch_state.h"

namespace Tolvar {

class Gyroscope {
public:
    using State = SwitchState::State;

    static inline QuerySlot<bool()> isAvailable;
    static inline QuerySlot<Engine::Vector3()> rotationRate;  // radians per second about x, y, z

    static void Initialize();

    static bool IsAvailable();
    static Engine::Vector3 GetRotation();
    static State GetState();
    static State ChangeState(State state);
    static State ToggleState();

    static void ResetForTests();
};

}  // namespace Tolvar
