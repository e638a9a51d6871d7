#pragma once
// The revive manager. So far only the flag that the game-state machine reads; the revive
// logic (requests, counts, spawn point, its reset handlers) joins here.
#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class ReviveManager {
public:
    // The current level is being replayed after a revive.
    static inline bool isCurrentLevelRevived = false;

    static void Initialize();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
