/*
 * Passes vibration requests to the platform if the persisted switch allows it. The public
 * operations call Initialize() first, so the stored state is loaded whichever of them is used
 * first; without that, a stored Disabled would be taken for Enabled.
 */
#include "framework/services/device/vibration.h"

#include "framework/director/init_once.h"
#include "framework/events/events.h"

namespace Tolvar {

namespace {
InitOnce once;
SwitchState& Switch() {
    // Built at the first call and kept for the life of the program; it holds references to the key
    // and the events, not copies.
    static SwitchState state(Managers::StorageKeys::vibrationState, Events::VibrationEnabled,
                             Events::VibrationDisabled, Events::VibrationStateChanged);
    return state;
}
}  // namespace

void Vibration::Initialize() {
    once.Run([] { Switch().Load(); });
}

void Vibration::Vibrate(Style style) {
    Initialize();
    if (Switch().Get() != State::Enabled)
        return;
    vibrate(style);
}

bool Vibration::IsAvailable() {
    Initialize();
    return isAvailable.AskOr(false);
}

Vibration::State Vibration::GetState() {
    Initialize();
    return Switch().Get();
}

Vibration::State Vibration::ChangeState(State state) {
    Initialize();
    return Switch().Change(state);
}

Vibration::State Vibration::ToggleState() {
    Initialize();
    return Switch().Toggle();
}

void Vibration::ResetForTests() {
    // A fresh guard makes the next operation read the key again, replacing the Enabled that
    // Reset() sets.
    once = InitOnce{};
    Switch().Reset();
    vibrate.Clear();
    isAvailable.Clear();
}

}  // namespace Tolvar
