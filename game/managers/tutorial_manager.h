#pragma once
// The tutorial's flags (the level manager's TutorialManager). The tutorial trigger freezes the
// drive (TutorialTriggerConnected): from then until the finger has been lifted and the car has
// been braking for 0.7 s, `isDuringTutorial` holds and the control refuses touches; the lift
// itself raises TutorialPlayerStoppedCar (time runs again). `isTutorialCompleted` is set by the
// trigger and kept for the run of the application (not stored), so replaying level 0 does not
// pause again until the next start.
#include <string_view>

#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class TutorialManager {
public:
    static constexpr std::string_view restoreTweenName = "tutorial.restore";
    static constexpr float restoreControlDelay = 0.7f;

    static inline bool isDuringTutorial = false;
    static inline bool isTutorialCompleted = false;

    static void Initialize();
    static bool IsDuringTutorial() { return isDuringTutorial; }
    static bool IsTutorialCompleted() { return isTutorialCompleted; }

    static void OnTutorialTriggerConnected();
    static void OnPointerUp();
    static void ResetForTests();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
