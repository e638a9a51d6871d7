#pragma once
// Configures the tweening library once at start-up and pauses and resumes every tween with the
// application.
#include "framework/director/init_once.h"

namespace Tolvar::Managers {

class TweensManager {
public:
    static constexpr int tweensCapacity = 500;
    static constexpr int sequencesCapacity = 100;

    static void Initialize();
    static void Subscribe();

    static void OnApplicationPaused(bool value);
    static void OnApplicationResumed();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Managers
