/*
 * Keeps a two-valued switch in memory and in storage and announces its changes. Load() has to run
 * first, because the state starts as Enabled whatever the storage holds, and Change() compares
 * against the state in memory.
 */
#include "framework/services/device/switch_state.h"

#include "engine/core/log.h"
#include "framework/managers/storage_manager.h"

namespace Tolvar {

using Managers::StorageManager;

void SwitchState::Load() {
    const int32_t stored = StorageManager::GetInt(key);
    if (stored == 0 || stored == 1) {
        state = static_cast<State>(stored);
        return;
    }
    // A stored 7, for example, is logged and replaced by the key's default in memory only; the
    // storage keeps the 7 until the next change.
    const int32_t fallback = StorageManager::DefaultInt(key);
    Engine::Log::Warning("Storage key ", key.key, " holds ", stored, " (0 or 1 expected); using ", fallback);
    state = static_cast<State>(fallback);
}

SwitchState::State SwitchState::Change(State value) {
    if (value == state)
        return state;
    // Set before the event is raised, so a handler that calls Get() sees the new state. The value
    // reaches storage only after that event, and StateChanged comes last.
    state = value;
    (state == State::Disabled ? disabled : enabled).Call();
    Store();
    return state;
}

SwitchState::State SwitchState::Toggle() {
    state = state == State::Disabled ? State::Enabled : State::Disabled;
    (state == State::Disabled ? disabled : enabled).Call();
    Store();
    return state;
}

void SwitchState::Store() {
    StorageManager::SetInt(key.key, static_cast<int32_t>(state));
    StorageManager::Save();
    changed.Call();
}

}  // namespace Tolvar
