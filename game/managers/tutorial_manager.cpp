/*
 * Holds the player's control back around the tutorial pause. The trigger raises the flags, the
 * first lift of the finger lets time run again, and a delayed callback returns control.
 */
#include "game/managers/tutorial_manager.h"

#include "engine/tween/tweens.h"
#include "game/events/events.h"
#include "game/managers/control_manager.h"
#include "game/managers/levels_manager.h"

namespace Tolvar::Application::Managers {

void TutorialManager::Initialize() {
    once.Run([] {
        Events::TutorialTriggerConnected += &OnTutorialTriggerConnected;
        Events::PointerUp += &OnPointerUp;
    });
}

void TutorialManager::OnTutorialTriggerConnected() {
    isDuringTutorial = true;
    isTutorialCompleted = true;
}

void TutorialManager::OnPointerUp() {
    if (!LevelsManager::IsTutorialLevel() || !isDuringTutorial)
        return;
    // Raised first, so SlowmotionManager begins restoring normal time before the control is taken
    // away.
    Events::TutorialPlayerStoppedCar.Call();
    ControlManager::DisableControl();
    // The flag still holds during the wait, so another lift gets this far too; killing the pending
    // restore starts the 0.7 s afresh.
    Engine::Tweens::KillById(restoreTweenName);
    Engine::Sequence restore = Engine::Tweens::CreateSequence();
    restore.AppendInterval(restoreControlDelay);
    restore.AppendCallback([] {
        isDuringTutorial = false;
        ControlManager::EnableControl(true);
    });
    restore.SetId(restoreTweenName);
}

void TutorialManager::ResetForTests() {
    // Clears the flags only; the handlers stay subscribed.
    isDuringTutorial = isTutorialCompleted = false;
}

}  // namespace Tolvar::Application::Managers
