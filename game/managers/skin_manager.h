#pragma once
// The car collection as far as the data catalogue needs it: the selected car and the next one
// to unlock, loaded from the store. Unlocking, progress and upgrades join here with the store.
#include <cstdint>

#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class SkinManager {
public:
    static inline int32_t currentCarDataIndex = 0;
    static inline int32_t nextUnlockCarIndex = 1;

    static void Initialize();
    static void Load();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
