#pragma once
// The one global game state. The manager decides nothing about when to change: requesters call
// ChangeState, and the manager records the change and broadcasts it (the state's own event,
// then StateChanged).
#include <cstdint>

#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class StatesManager {
public:
    enum class State : int32_t {
        None = 0,
        Menu = 1,
        Game = 2,
        Finish = 3,
        Lose = 4,
        Preload = 5,
        Settings = 6,
        Store = 7,
        Revive = 8,
        Rate = 9,
        ChestRoom = 10,
        LuckyBox = 11,
    };

    // Read directly by the rest of the game; only ChangeState writes them.
    static inline State currentState = State::None;
    static inline State previousState = State::None;

    static void Initialize();
    static void Subscribe();

    static void ChangeState(State state, bool force = false);
    static void ChangeStateToPrevious();

    static void OnApplicationStarted();
    static void OnReset();
    static void OnPublisherAggressivePromotionEnabled();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
