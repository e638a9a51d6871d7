/*
 * Keeps the current and previous game state and announces each accepted change. ChangeState does
 * the work; the event handlers and ChangeStateToPrevious only choose the state to ask for.
 * Listeners hear the state's own event first and StateChanged second, with both fields already
 * updated.
 */
#include "game/managers/states_manager.h"

#include "game/events/events.h"
#include "game/managers/revive_manager.h"

namespace Tolvar::Application::Managers {

void StatesManager::Initialize() {
    once.Run([] { Subscribe(); });
}

void StatesManager::Subscribe() {
    Events::ApplicationStarted += &OnApplicationStarted;
    Events::Reset += &OnReset;
    Events::PublisherAggressivePromotionEnabled += &OnPublisherAggressivePromotionEnabled;
}

void StatesManager::ChangeState(State state, bool force) {
    // Makes sure the manager is subscribed even when a state is requested before anyone has
    // initialised it.
    Initialize();
    if (state == currentState && !force)
        return;
    // A forced repeat also passes here: a reset while in Menu leaves both fields at Menu, and
    // ChangeStateToPrevious then does nothing.
    previousState = currentState;
    currentState = state;
    // Chosen by the field, read afresh: a handler of an earlier event may have changed it.
    switch (currentState) {
        case State::Menu:
            Events::MenuState.Call();
            break;
        case State::Game:
            Events::GameState.Call();
            break;
        case State::Finish:
            Events::FinishState.Call();
            break;
        case State::Preload:
            Events::PreloadState.Call();
            break;
        case State::Settings:
            Events::SettingsState.Call();
            break;
        case State::Store:
            Events::ClearRequest();
            Events::StoreState.Call();
            break;
        case State::Revive:
            Events::ReviveState.Call();
            break;
        case State::Rate:
            Events::RateState.Call();
            break;
        case State::ChestRoom:
            Events::ChestRoomState.Call();
            break;
        case State::LuckyBox:
            Events::LuckyState.Call();
            break;
        default:
            break;  // None, Lose and values outside the enumeration raise only StateChanged
    }
    Events::StateChanged.Call();
}

// Swaps the two fields rather than walking back through a history: from Settings opened over Game
// it returns to Game, and a second call leads to Settings again.
void StatesManager::ChangeStateToPrevious() {
    ChangeState(previousState, false);
}

void StatesManager::OnApplicationStarted() {
    ChangeState(State::Preload);
}

void StatesManager::OnReset() {
    // Forced, so that a restart within the same state is still broadcast. A revived level goes on
    // in Game instead of returning to Menu.
    ChangeState(ReviveManager::isCurrentLevelRevived ? State::Game : State::Menu, true);
}

void StatesManager::OnPublisherAggressivePromotionEnabled() {
    ChangeState(State::Rate);
}

}  // namespace Tolvar::Application::Managers
