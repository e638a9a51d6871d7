/*
 * Moves the game from Preload to Menu to Game, and asks for another reset after Finish, using two
 * event handlers over shared static fields. The start event only sets `resetPending`; the reset
 * itself happens in the next update that finds the state at Preload. OnUpdate also times the
 * current state, which decides when the menu and finish waits are over.
 */
#include "game/boot/stand_in_flow.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "game/entities/track_runner.h"
#include "game/events/events.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application {

using Managers::StatesManager;

// A repeated call replaces the options but doesn't subscribe again; a second subscription would
// count each frame's time twice.
void StandInFlow::Install(const StandInOptions& o) {
    options = o;
    Managers::PlayerManager::createPlayer = &Entities::TrackRunner::Spawn;
    if (installed)
        return;
    installed = true;
    Events::ApplicationStarted += &OnApplicationStarted;
    Events::Update += &OnUpdate;
    // Installed after the director started the application: the first reset is still due.
    if (StatesManager::currentState == StatesManager::State::Preload)
        resetPending = true;
}

void StandInFlow::OnApplicationStarted() {
    resetPending = true;
}

void StandInFlow::OnUpdate() {
    // A copy for the whole update: a state change made below is first timed and acted on in the
    // next one.
    const StatesManager::State state = StatesManager::currentState;
    static StatesManager::State seen = StatesManager::State::None;
    if (state != seen) {
        seen = state;
        stateSeconds = 0;
    } else {
        stateSeconds += Engine::Time::DeltaTime();
    }
    if (resetPending && state == StatesManager::State::Preload) {
        resetPending = false;
        ++resets;
        Events::RequestReset();
        StatesManager::ChangeState(StatesManager::State::Menu);
        return;
    }
    if (state == StatesManager::State::Menu && (Engine::Input::PointerDownThisFrame() ||
                                                (options.autoStart && stateSeconds >= options.menuSeconds))) {
        StatesManager::ChangeState(StatesManager::State::Game);
        Events::PointerDown.Call();
        return;
    }
    if (state == StatesManager::State::Finish && stateSeconds >= options.finishSeconds) {
        ++resets;
        Events::RequestReset();
    }
}

}  // namespace Tolvar::Application
