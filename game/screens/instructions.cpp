/*
 * Shows the driving hint and the tapping hand in the menu. OnStartShowing fades the screen in
 * after a delay and adds the hand unless a crazy boost is on offer; LaunchStarted starts the hand
 * in either case. On the tutorial level the pointer takes part too: a press hides the hint, and a
 * release starts pointerUpTimer, which brings it back unless the tutorial's pause or the finish
 * forbids it.
 */
#include "game/screens/instructions.h"

#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/spine.h"
#include "game/entities/car/car.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/crazy_boost_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/screens/flow_checks.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

using Managers::LevelsManager;

Instructions::Instructions() {
    orderInParent = 11;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.2f;
}

void Instructions::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    root.AddComponent<Engine::CanvasGroup>();
    Engine::SceneObject& hint = Ui::Element(root, "text", {0.5f, 0}, {0, 120}, {1000, 200});
    // A group of its own beside the root's, so text and hand can fade out separately from the
    // screen.
    hint.AddComponent<Engine::CanvasGroup>();
    text = &Ui::Attach<::Tolvar::Entities::Node>(hint);
    Ui::ShadowLabel(hint, "hold", "HOLD TO DRIVE", 84, {0.5f, 1}, {0, 0}, {1000, 110});
    Ui::ShadowLabel(hint, "release", "release to brake", 54, {0.5f, 0}, {0, 10}, {1000, 76});
    // The skeleton's origin is the fingertip: the press lands above the hint, the hand below it.
    Engine::SceneObject& hand = Ui::Element(root, "hand", {0.5f, 0}, {-40, 600}, {200, 200});
    hand.AddComponent<Engine::CanvasGroup>();
    tapSpine = &Ui::Skeletal(hand, "Hand");
    hand.SetActive(false);
}

void Instructions::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Instructions::OnStateChanged};
    Events::PointerDown += {this, &Instructions::OnPointerDown};
    Events::PointerUp += {this, &Instructions::OnPointerUp};
    Events::LaunchStarted += {this, &Instructions::OnLaunchStarted};
}

void Instructions::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Instructions::OnStateChanged};
    Events::PointerDown -= {this, &Instructions::OnPointerDown};
    Events::PointerUp -= {this, &Instructions::OnPointerUp};
    Events::LaunchStarted -= {this, &Instructions::OnLaunchStarted};
}

// Settings leaves the hint as it was, shown or hidden; any other state than the menu hides it.
void Instructions::OnStateChanged() {
    if (StateIs(GameState::Menu))
        Show();
    else if (!StateIs(GameState::Settings))
        Hide();
}

void Instructions::OnStartShowing() {
    Screen::OnStartShowing();
    tapSpine->Object().SetActive(false);
    const Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
    // Taken as the showing starts, because the decision about the hand falls only after textDelay.
    // Without a player car it counts as not boosted.
    wasBoosted = car && car->IsBoosted();
    StopTweens(true, false);
    // Invisible during the delay; the 0.1 s fade is queued behind it and begins once text and hand
    // are set up.
    SetFade(0);
    Delay(textDelay, [this] {
        text->StopTweens(true, false);
        text->Object().SetActive(true);
        // OnStartHiding faded the text to 0, so it has to be made opaque again for each showing.
        text->SetFade(1);
        const bool boostOffered = !LevelsManager::IsTutorialLevel() &&
                                  Managers::CrazyBoostManager::IsCanShowCrazyBoost() && !wasBoosted;
        // With a boost on offer the hand stays away, so it does not urge the player to tap past
        // the offer.
        if (!boostOffered)
            StartTapAnimation();
    });
    Fade(0.1f, 1);
    Sequence();
}

void Instructions::StartTapAnimation() {
    // Stops a fade out still running from the last hiding, which would otherwise go on making the
    // hand vanish.
    tapSpine->StopTweens(true, false);
    tapSpine->Object().SetActive(true);
    tapSpine->SetFade(1);
    tapSpine->StartAnimation(tapAnimationName, true);
}

void Instructions::OnStartHiding() {
    Screen::OnStartHiding();
    text->StopTweens(true, false);
    text->Fade(hidingAnimationTime, 0);
    text->Sequence();
    // The hand may never have appeared in this showing, and then there is nothing to fade.
    if (tapSpine->Object().ActiveSelf()) {
        tapSpine->StopTweens(true, false);
        tapSpine->Fade(hidingAnimationTime, 0);
        tapSpine->Sequence();
    }
}

void Instructions::OnLaunchStarted() {
    // tapSpine is null until the layout is built, and a launch can start before that.
    if (isCreated)
        StartTapAnimation();
}

bool Instructions::IsShowInstructions() const {
    return !FlowChecks::IsDuringTutorial() && !StateIs(GameState::Finish);
}

void Instructions::OnPointerDown() {
    if (!LevelsManager::IsTutorialLevel())
        return;
    // A new press cancels the return planned by the last release, or the hint would come up under
    // a finger that is holding.
    pointerUpTimer.Kill();
    Hide();
}

void Instructions::OnPointerUp() {
    if (!LevelsManager::IsTutorialLevel())
        return;
    // Only the latest release counts: each one starts the full wait again.
    pointerUpTimer.Kill();
    // Not one of the screen's own sequences: hiding the screen must not cancel its return.
    pointerUpTimer = Engine::Tweens::CreateSequence();
    pointerUpTimer.AppendInterval(pointerUpDelay);
    pointerUpTimer.AppendCallback([this] {
        // Asked when the wait is over, not at the release, since the finish or the tutorial's
        // pause may have begun in between.
        if (IsShowInstructions())
            Show();
    });
    pointerUpTimer.SetUpdate(true);
}

}  // namespace Tolvar::Application::Screens
