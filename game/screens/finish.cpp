/*
 * Leads the player out of a won level. The state change shows the screen, and a filled board, the
 * car's stop on a track without a board, or a timeout then reaches OnFinishProgressFinishFilled,
 * which acts once per showing. It leaves the screen to a new car or the lucky box, opens the chest
 * room, or brings the next button, usually by way of an interstitial. The end of the new car's
 * presentation brings the claim button and, after a delay, the cancel button. Next, cancel and a
 * successful claim end in RequestCustomReset.
 */
#include "game/screens/finish.h"

#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites.h"
#include "framework/entities/button.h"
#include "framework/events/events.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/button_blink_spine.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/screens/flow_checks.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

using Managers::LevelsManager;

Finish::Finish() {
    orderInParent = 20;
    showingAnimationTime = 0.3f;
    hidingAnimationTime = 0.3f;
}

void Finish::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& banner = Ui::Element(root, "banner", {0.5f, 1}, {0, -300}, {900, 200});
    Ui::Picture(banner, "PanelHeader");
    Ui::ShadowLabel(banner, "title", "LEVEL COMPLETE!", 84, {0.5f, 0.5f}, {0, 4}, {840, 150});
    // The middle star is larger and hangs lower: i = 0, 1, 2 gives x = -170, 0, 170, sizes 150,
    // 190, 150 and y = -700, -730, -700.
    for (int i = 0; i < 3; ++i)
        // Below the level label, which shows over the finish on the tutorial level.
        stars[static_cast<size_t>(i)] =
            &Ui::Picture(Ui::Element(root, "star", {0.5f, 1}, {(i - 1) * 170.0f, i == 1 ? -730.0f : -700.0f},
                                     {i == 1 ? 190.0f : 150.0f, i == 1 ? 190.0f : 150.0f}),
                         "Star", false);

    nextButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "next", "ButtonGreen", "NEXT", {0.5f, 0}, {0, 330},
                                                  {560, 190}, [this] { OnNextButtonClicked(); });
    nextButton->isAutoSetScaleToZero = true;
    // Same place and size as the next button. The caption passed here is empty because the button
    // gets its own label below, moved 50 to the right to make room for the video icon.
    claimButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "claim", "ButtonPurple", "", {0.5f, 0}, {0, 330},
                                                  {560, 190}, [this] { OnClaimButtonClicked(); });
    claimButton->isAutoSetScaleToZero = true;
    Ui::Picture(Ui::Element(claimButton->Object(), "video", {0, 0.5f}, {40, 0}, {100, 100}), "Video", false);
    Entities::ButtonBlinkSpine::Decorate(claimButton->Object());
    Ui::ShadowLabel(claimButton->Object(), "caption", "CLAIM CAR", 70, {0.5f, 0.5f}, {50, 4}, {380, 120});
    buttonCancel = &Ui::MakeButton<::Tolvar::Entities::Button>(
        root, "cancel", "", "", {0.5f, 0}, {0, 170}, {420, 110}, [this] { OnCancelButtonClicked(); });
    // EnableCancelButtonInTime fades the button through this group, caption included.
    buttonCancel->Object().AddComponent<Engine::CanvasGroup>();
    Ui::ShadowLabel(buttonCancel->Object(), "caption", "No, thanks", 54, {0.5f, 0.5f}, {0, 0}, {420, 90});
    // Only the caption is to be seen. The image stays as an invisible area to press, and both
    // button colours are transparent too, so that a press does not tint it into view.
    buttonCancel->Object().GetComponent<Engine::Image>()->color = Engine::Color{1, 1, 1, 0};
    buttonCancel->normalColor = buttonCancel->pressedColor = Engine::Color{1, 1, 1, 0};
}

void Finish::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Finish::OnStateChanged};
    Events::FinishProgressFinishFilled += {this, &Finish::OnFinishProgressFinishFilled};
    Events::NextCarAnimationShowFinished += {this, &Finish::OnNextCarAnimationShowFinished};
    Events::PlayerFinishedAndStopped += {this, &Finish::OnPlayerFinishedAndStopped};
    ::Tolvar::Events::LevelSucceed += {this, &Finish::OnLevelSucceed};
}

void Finish::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Finish::OnStateChanged};
    Events::FinishProgressFinishFilled -= {this, &Finish::OnFinishProgressFinishFilled};
    Events::NextCarAnimationShowFinished -= {this, &Finish::OnNextCarAnimationShowFinished};
    Events::PlayerFinishedAndStopped -= {this, &Finish::OnPlayerFinishedAndStopped};
    ::Tolvar::Events::LevelSucceed -= {this, &Finish::OnLevelSucceed};
}

// In the Finish state a failed attempt neither shows nor hides the screen; every other state hides
// it.
void Finish::OnStateChanged() {
    if (!StateIs(GameState::Finish))
        Hide();
    else if (LevelsManager::isCurrentLevelSucceed)
        Show();
}

// Only stores the count. OnStartShowing reads it, so this event has to come before the screen
// shows, or the stars are those of an earlier win (three if there was none).
void Finish::OnLevelSucceed(int, int count) {
    starsWon = count;
}

void Finish::OnStartShowing() {
    Screen::OnStartShowing();
    // The stars the delivered load earned, lit from the left.
    for (size_t i = 0; i < stars.size(); ++i)
        stars[i]->sprite = Engine::Sprites::Find(static_cast<int>(i) < starsWon ? "Star" : "StarEmpty");
    buttonCancel->Object().SetActive(false);
    // The claim stands where the next button does: it is there only when a car is offered.
    claimButton->Object().SetActive(false);
    // Must be cleared for each showing: left true from the last level, it would turn away the
    // board, the car's stop and the timeout alike, and nothing would lead on.
    progressHandled = false;
    // A car that never comes to rest, or a board that does not fill (no load delivered), does
    // not keep the next button away for ever.
    Delay(finishTimeout, [this] { OnFinishProgressFinishFilled(); });
    Sequence();
}

std::string Finish::FinishTag() {
    return LevelsManager::isCurrentLevelSucceed ? "ad_interstitial_level_completed"
                                                : "ad_interstitial_level_failed";
}

// Reached from the board's event, the car's stop and the timeout, whichever comes first. The order
// of the checks is the order of precedence: a new car or lucky box wins over the chest room, and
// the next button comes only when none of them applies.
void Finish::OnFinishProgressFinishFilled() {
    if (!isCreated || progressHandled)
        return;
    // Set before anything else happens, so a later trigger, such as the timeout at 12 s after a
    // board that filled at 5 s, cannot show a second interstitial or change the state again.
    progressHandled = true;
    // No button here: for a new car OnNextCarAnimationShowFinished brings the claim and cancel
    // buttons.
    if (FlowChecks::IsNewCarReady() || FlowChecks::HasLuckyBox())
        return;
    if (FlowChecks::IsChestRoomAvailable()) {
        ChangeState(GameState::ChestRoom);
        return;
    }
    TryShowInterstitial([this] { nextButton->AnimateShow(); });
}

// Where no factory board fills at the end of the track, the won car's stop is the moment.
void Finish::OnPlayerFinishedAndStopped() {
    // With a board, stopping is too early: the board has yet to fill and raises its own event.
    if (!FlowChecks::HasFactoryBoard())
        OnFinishProgressFinishFilled();
}

// Runs the action directly when the rating popup is due, so the player does not get an advert as
// well; otherwise the action is handed to the interstitial.
void Finish::TryShowInterstitial(std::function<void()> action) {
    if (FlowChecks::IsCanShowRatePopup()) {
        action();
        return;
    }
    Interstitial::Show(FinishTag(), std::move(action));
}

void Finish::OnNextCarAnimationShowFinished() {
    claimButton->Object().SetActive(true);
    claimButton->AnimateShow();
    EnableCancelButtonInTime(cancelDelay);
}

void Finish::EnableCancelButtonInTime(float time) {
    buttonCancel->Object().SetActive(true);
    buttonCancel->DisableInteractions();
    // Ends a sequence left from an earlier showing, which could otherwise enable the button too
    // soon.
    buttonCancel->StopTweens(true, false);
    buttonCancel->SetFade(0);
    buttonCancel->Delay(time, [this] { buttonCancel->EnableInteractions(); });
    buttonCancel->Fade(0.5f, 1).SetEase(Engine::Ease::OutSine);
    buttonCancel->Sequence();
}

void Finish::OnNextButtonClicked() {
    Hide();
    Events::RequestCustomReset.Call();
}

void Finish::OnClaimButtonClicked() {
    // A cancel button that cannot be pressed is still in its delay. This has to be read before the
    // button is disabled below, after which it would be true every time.
    const bool cancelWaiting = !buttonCancel->IsInteractable();
    if (cancelWaiting)
        buttonCancel->PauseTweens();
    claimButton->DisableInteractions();
    buttonCancel->DisableInteractions();
    Incentivized::Show("ad_rewarded_claim_new_car", [this, cancelWaiting](bool success) {
        // Undoes the lock on both buttons whatever the result; the branches below then correct it
        // where needed.
        claimButton->EnableInteractions();
        buttonCancel->EnableInteractions();
        if (success) {
            FlowChecks::ClaimNewCar();
            // The reset request goes to Hide as its callback, unlike next and cancel, which raise
            // it straight after calling Hide.
            Hide([] { Events::RequestCustomReset.Call(); });
            return;
        }
        if (cancelWaiting) {
            // Still in its delay: it comes when the delay is over, as before the press.
            buttonCancel->DisableInteractions();
            // The delay goes on from where it was paused: a press 1.2 s into the 2 s leaves 0.8 s
            // to wait.
            buttonCancel->ResumeTweens();
        }
        claimButton->Shake();
    });
}

void Finish::OnCancelButtonClicked() {
    // Declines the car before the reset is requested, so that the reset already finds the offer
    // settled.
    FlowChecks::SkipSkin();
    Hide();
    Events::RequestCustomReset.Call();
}

}  // namespace Tolvar::Application::Screens
