#pragma once
// The on/off switch shared by the device services that have one (vibration, gyroscope):
// Enabled 0 / Disabled 1, persisted under the service's key, each change raising the service's
// Enabled or Disabled event, writing and flushing the key, then raising StateChanged.
#include <cstdint>

#include "framework/events/event.h"
#include "framework/managers/storage_keys.h"

namespace Tolvar {

class SwitchState {
public:
    enum class State : int32_t { Enabled = 0, Disabled = 1 };

    SwitchState(const Managers::StorageKey& key, Event<>& enabled, Event<>& disabled, Event<>& changed)
        : key(key), enabled(enabled), disabled(disabled), changed(changed) {}

    // Reads the key (a value other than 0 or 1 is logged and read as the default).
    void Load();
    State Get() const { return state; }
    // Only a different state is stored and announced.
    State Change(State value);
    // Always stored and announced.
    State Toggle();
    void Reset() { state = State::Enabled; }

private:
    void Store();

    const Managers::StorageKey& key;
    Event<>& enabled;
    Event<>& disabled;
    Event<>& changed;
    State state = State::Enabled;
};

}  // namespace Tolvar
