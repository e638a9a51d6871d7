/*
 * Reaching Finish with a failed level brings up a banner at once and a retry button later. The
 * showing starts a delay, the delay asks for an interstitial, and the interstitial's callback
 * plays the button's entrance. A press sends a reset request, and the screen goes away through the
 * state change that follows.
 */
#include "game/screens/restart.h"

#include "engine/ui/rect_transform.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/screens/finish.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

Restart::Restart() {
    orderInParent = 21;
    showingAnimationTime = 0.3f;
    hidingAnimationTime = 0.2f;
}

void Restart::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& banner = Ui::Element(root, "banner", {0.5f, 1}, {0, -300}, {900, 200});
    Ui::Picture(banner, "ButtonRed");
    Ui::ShadowLabel(banner, "title", "LEVEL FAILED", 84, {0.5f, 0.5f}, {0, 4}, {840, 150});
    restartButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "restart", "ButtonOrange", "", {0.5f, 0}, {0, 330},
                                                  {620, 190}, [this] { OnRestartButtonClicked(); });
    restartButton->isAutoSetScaleToZero = true;
    Ui::Picture(Ui::Element(restartButton->Object(), "icon", {0, 0.5f}, {30, 0}, {130, 130}), "RoundRestart",
                false);
    Ui::ShadowLabel(restartButton->Object(), "caption", "TRY AGAIN", 72, {0.5f, 0.5f}, {60, 4}, {420, 120});
}

void Restart::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Restart::OnStateChanged};
}

void Restart::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Restart::OnStateChanged};
}

// Finish on a level that succeeded takes neither branch: nothing is shown, and nothing already up
// is hidden.
void Restart::OnStateChanged() {
    if (!StateIs(GameState::Finish))
        Hide();
    else if (!Managers::LevelsManager::isCurrentLevelSucceed)
        Show();
}

void Restart::OnStartShowing() {
    Screen::OnStartShowing();
    // The press handler disables the button and the layout is not rebuilt here, so each showing
    // has to enable it again.
    restartButton->EnableInteractions();
    // The banner stands alone for 2 s before the interstitial is requested. The screen may be gone
    // by the time the callback comes, so isCreated is checked before the button is animated.
    Delay(buttonDelay, [this] {
        Interstitial::Show(Finish::FinishTag(), [this] {
            if (isCreated)
                restartButton->AnimateShow();
        });
    });
    Sequence();
}

// No hiding first: the reset returns to the menu, and the screen hides on that change. The
// button takes one press: a second tap before the curtain falls would reset twice.
void Restart::OnRestartButtonClicked() {
    restartButton->DisableInteractions();
    Events::RequestCustomReset.Call();
}

}  // namespace Tolvar::Application::Screens
