/*
 * Holds the advert switch in one variable shared by the static methods. Enabling or disabling
 * changes it, writes it to storage and then raises the matching event, while ApplicationLoaded
 * replaces it with the stored value.
 */
#include "framework/services/adverts/ad.h"

#include "engine/core/log.h"
#include "framework/director/init_once.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"

namespace Tolvar {

using Managers::StorageManager;
using Managers::StorageKeys::adState;

namespace {
InitOnce once;
Ad::State state = Ad::State::Enabled;

void Store() {
    StorageManager::SetInt(adState.key, static_cast<int32_t>(state));
    StorageManager::Save();
}
}  // namespace

void Ad::Initialize() {
    once.Run([] { Events::ApplicationLoaded += &OnApplicationLoaded; });
}

void Ad::OnApplicationLoaded() {
    const int32_t stored = StorageManager::GetInt(adState);
    // Checked before the cast, because a stored 7 would become a State that is neither enumerator.
    if (stored == 0 || stored == 1) {
        state = static_cast<State>(stored);
    } else {
        Engine::Log::Warning("Storage key ", adState.key, " holds ", stored, " (0 or 1 expected); using 0");
        state = State::Enabled;
    }
}

void Ad::Enable() {
    state = State::Enabled;
    // Stored before the event is raised, so a handler that asks for the state gets the new one.
    Store();
    Events::AdEnabled.Call();
}

void Ad::Disable() {
    state = State::Disabled;
    Store();
    Events::AdDisabled.Call();
}

void Ad::SetState(State value) {
    state = value;
}
Ad::State Ad::GetState() {
    return state;
}

Ad::State Ad::ChangeState(State value) {
    // An equal value causes no write and no event.
    if (value != state)
        value == State::Disabled ? Disable() : Enable();
    return state;
}

Ad::State Ad::ToggleState() {
    state == State::Disabled ? Enable() : Disable();
    return state;
}

void Ad::ResetForTests() {
    // Has to be asked before the guard is replaced below.
    if (once.Done())
        Events::ApplicationLoaded -= &OnApplicationLoaded;
    once = InitOnce{};
    state = State::Enabled;
}

}  // namespace Tolvar
