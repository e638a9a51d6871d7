/*
 * Joins a persisted switch with two platform slots, loading the switch the first time a query or
 * change needs it, so callers may skip Initialize.
 */
#include "framework/services/device/gyroscope.h"

#include "framework/director/init_once.h"
#include "framework/events/events.h"

namespace Tolvar {

namespace {
InitOnce once;
// Built on first use, not during static initialisation, when the events it is given might not be
// constructed yet.
SwitchState& Switch() {
    static SwitchState state(Managers::StorageKeys::gyroscopeState, Events::GyroscopeEnabled,
                             Events::GyroscopeDisabled, Events::GyroscopeStateChanged);
    return state;
}
}  // namespace

void Gyroscope::Initialize() {
    once.Run([] { Switch().Load(); });
}

bool Gyroscope::IsAvailable() {
    Initialize();
    return isAvailable.AskOr(false);
}

Engine::Vector3 Gyroscope::GetRotation() {
    Initialize();
    // Tested before the slot is asked, so the platform's function does not run while the switch is
    // off.
    if (Switch().Get() == State::Disabled)
        return Engine::Vector3();
    return rotationRate.AskOr(Engine::Vector3());
}

Gyroscope::State Gyroscope::GetState() {
    Initialize();
    return Switch().Get();
}

Gyroscope::State Gyroscope::ChangeState(State state) {
    Initialize();
    return Switch().Change(state);
}

Gyroscope::State Gyroscope::ToggleState() {
    Initialize();
    return Switch().Toggle();
}

void Gyroscope::ResetForTests() {
    // A fresh flag makes the next call load the stored state again.
    once = InitOnce{};
    Switch().Reset();
    isAvailable.Clear();
    rotationRate.Clear();
}

}  // namespace Tolvar
