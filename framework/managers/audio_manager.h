#pragma once
// Ties the sound and music switches to the application: announces the switches once the
// application has started, and pauses music for adverts and (when asked) for the background,
// resuming only music that it paused.
#include "framework/director/init_once.h"

namespace Tolvar::Managers {

class AudioManager {
public:
    static void Initialize();
    static void Subscribe();

    static void OnApplicationStarted();
    // `audio`: whether music should pause too (the director itself always passes false).
    static void OnApplicationPaused(bool audio);
    static void OnApplicationResumed();
    static void OnAdShowed();
    static void OnAdHidden();

    static void ResetForTests();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Managers
