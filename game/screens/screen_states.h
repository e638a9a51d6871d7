#pragma once
// Shorthands the screens share for reading the game state.
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Screens {

using GameState = Managers::StatesManager::State;

inline GameState CurrentState() {
    return Managers::StatesManager::currentState;
}

inline bool StateIs(GameState state) {
    return Managers::StatesManager::currentState == state;
}

inline void ChangeState(GameState state) {
    Managers::StatesManager::ChangeState(state);
}

}  // namespace Tolvar::Application::Screens
