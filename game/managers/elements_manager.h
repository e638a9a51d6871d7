#pragma once
// Before every new level is laid out (PreReset) and when the store opens, every active game
// element and every driver goes back to its pool: PreReset raises the game's Clear, and Clear
// releases every active member of the Element and Character pools.
#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class ElementsManager {
public:
    static void Initialize();
    static void OnPreReset();
    static void OnClear();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
