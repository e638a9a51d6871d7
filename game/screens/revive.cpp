/*
 * Offers to continue a failed run, in a free form or an advert form that share one layout.
 * OnStartShowing picks the form, resets the buttons and starts the countdown for the advert form.
 * Accepting leads to FlowChecks::Revive, directly or after a successful advert, while refusing and
 * running out of time share one path that hides the screen and requests a reset. The tweens on
 * timerBar and cancelButton carry the timing, so the advert path has to pause and resume them.
 */
#include "game/screens/revive.h"

#include <cmath>
#include <string>

#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/button.h"
#include "framework/entities/spine.h"
#include "framework/events/events.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/screens/flow_checks.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

Revive::Revive() {
    orderInParent = 22;
    showingAnimationTime = 0.3f;
    hidingAnimationTime = 0.2f;
}

void Revive::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& dim = Ui::Stretched(root, "background");
    // As a raycast target the dim takes the touches that miss the buttons, so they do not reach
    // what lies beneath it.
    Ui::Picture(dim, "", false, Engine::Color{0.04f, 0.06f, 0.12f, 1}).raycastTarget = true;
    background = &Ui::Attach<::Tolvar::Entities::Node>(dim);

    Ui::ShadowLabel(root, "title", "REVIVE?", 110, {0.5f, 1}, {0, -300}, {900, 150}, Ui::Palette::gold);
    Ui::ShadowLabel(root, "subtitle", "Go on from where you crashed", 50, {0.5f, 1}, {0, -440}, {900, 80});
    Engine::SceneObject& timer = Ui::Element(root, "timer", {0.5f, 0.5f}, {0, 120}, {360, 360});
    Ui::Picture(timer, "LevelBubbleNext", false);
    Engine::SceneObject& ring = Ui::Element(timer, "ring", {0.5f, 0.5f}, {0, 0}, {360, 360});
    Engine::Image& fill = Ui::Picture(ring, "LevelBubble", false);
    // A radial fill starting at the top lets the ring act as a clock: SetCountdown lowers its
    // progress as time runs out.
    fill.type = Engine::ImageType::Filled;
    fill.fillMethod = Engine::FillMethod::Radial360;
    fill.fillOrigin = static_cast<int>(Engine::Origin360::Top);
    timerBar = &Ui::Attach<::Tolvar::Entities::Node>(ring);
    Engine::SceneObject& number = Ui::Element(timer, "number", {0.5f, 0.5f}, {0, 0}, {260, 220});
    Ui::Label(number, "9", 170);
    timerText = &Ui::Attach<::Tolvar::Entities::Node>(number);
    // The timer and the car share one position, as do the two captions of the accept button.
    // Anything added for one form must go into adContent or freeContent, or it will stay visible
    // in both.
    adContent.push_back(&timer);
    Engine::SceneObject& car = Ui::Element(root, "car", {0.5f, 0.5f}, {0, 120}, {300, 300});
    Ui::Picture(car, "RoundCheck", false);
    reviveSpine = &Ui::Attach<::Tolvar::Entities::Spine>(car);
    reviveSpine->saveTransforms = true;
    freeContent.push_back(&car);

    acceptButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "accept", "ButtonGreen", "", {0.5f, 0}, {0, 420},
                                                  {620, 190}, [this] { OnAcceptButtonClicked(); });
    acceptButton->isAutoSetScaleToZero = true;
    Engine::SceneObject& accept = acceptButton->Object();
    Engine::SceneObject& watch = Ui::Element(accept, "ad", {0.5f, 0.5f}, {0, 0}, {620, 190});
    Ui::Picture(Ui::Element(watch, "video", {0, 0.5f}, {50, 0}, {110, 110}), "Video", false);
    Ui::ShadowLabel(watch, "caption", "REVIVE", 76, {0.5f, 0.5f}, {50, 4}, {380, 120});
    adContent.push_back(&watch);
    Engine::SceneObject& free = Ui::Element(accept, "free", {0.5f, 0.5f}, {0, 0}, {620, 190});
    Ui::ShadowLabel(free, "caption", "FREE REVIVE", 72, {0.5f, 0.5f}, {0, 4}, {560, 120});
    freeContent.push_back(&free);

    cancelButton = &Ui::MakeButton<::Tolvar::Entities::Button>(
        root, "cancel", "", "", {0.5f, 0}, {0, 250}, {420, 110}, [this] { OnCancelButtonClicked(); });
    // The image is fully transparent in both button colours, so the caption is all that is seen.
    // The canvas group lets the fade in OnStartShowing cover that caption as well.
    cancelButton->Object().AddComponent<Engine::CanvasGroup>();
    cancelButton->Object().GetComponent<Engine::Image>()->color = Engine::Color{1, 1, 1, 0};
    cancelButton->normalColor = cancelButton->pressedColor = Engine::Color{1, 1, 1, 0};
    Ui::ShadowLabel(cancelButton->Object(), "caption", "No, thanks", 54, {0.5f, 0.5f}, {0, 0}, {420, 90});
}

void Revive::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Revive::OnStateChanged};
    ::Tolvar::Events::Reset += {this, &Revive::OnReset};
}

void Revive::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Revive::OnStateChanged};
    ::Tolvar::Events::Reset -= {this, &Revive::OnReset};
}

void Revive::OnStateChanged() {
    if (StateIs(GameState::Revive))
        Show();
    else
        Hide();
}

// Drops the offer without the hiding animation, so it does not linger over a level that is being
// reset.
void Revive::OnReset() {
    InstantHide();
}

void Revive::OnStartShowing() {
    Screen::OnStartShowing();
    // Left true by a refusal in an earlier showing, this would make OnCancelButtonClicked ignore
    // both the button and the end of the countdown.
    cancelled = false;
    acceptButton->EnableInteractions();
    acceptButton->AnimateShow();
    background->StopTweens(true, false);
    background->SetFade(0);
    background->Fade(0.2f, 0.5f).SetEase(Engine::Ease::OutSine);
    background->Sequence();
    // The refuse button comes after a moment, so the offer is seen first.
    cancelButton->StopTweens(true, false);
    cancelButton->SetFade(0);
    cancelButton->DisableInteractions();
    // The button becomes pressable when the 2 s delay ends, as its fade begins, and is fully
    // opaque half a second later, at 2.5 s.
    cancelButton->Delay(cancelDelay, [this] { cancelButton->EnableInteractions(); });
    cancelButton->Fade(0.5f, 1).SetEase(Engine::Ease::OutSine);
    cancelButton->Sequence();
    // Read once so that both groups and the countdown agree on the form.
    const bool free = FlowChecks::IsFreeReviveAvailable();
    for (Engine::SceneObject* o : freeContent) o->SetActive(free);
    for (Engine::SceneObject* o : adContent) o->SetActive(!free);
    // Must follow the switching of the groups: it returns early when the car is inactive, which is
    // how the advert form skips it.
    PlayReviveAnimation();
    if (!free)
        StartCountdown();
}

void Revive::PlayReviveAnimation() {
    if (!reviveSpine->Object().ActiveInHierarchy())
        return;
    reviveSpine->StopTweens(true, false);
    // A run that was cut short may have left the car part of the way in. Resetting first makes
    // home the resting place, and the slide then goes from -1000 to home.x in 0.4 s.
    reviveSpine->ResetTransform();
    const Engine::Vector3 home = reviveSpine->GetPosition();
    reviveSpine->SetPositionX(-1000);
    reviveSpine->StartAnimation(reviveSpineAnimationName, false);
    reviveSpine->Value(0.4f, -1000, home.x, [this](float x) { reviveSpine->SetPositionX(x); })
        .SetEase(Engine::Ease::OutCubic);
    reviveSpine->Sequence();
}

void Revive::StartCountdown() {
    // No real second is negative, so -1 forces the first SetCountdown to write the number and
    // marks it as the first, which skips the pop.
    shownSeconds = -1;
    SetCountdown(countdownTime);
    timerBar->Value(countdownTime, countdownTime, 0, [this](float v) { SetCountdown(v); });
    // Reaching zero counts as a refusal and takes the same path as the button.
    timerBar->Finish([this] { OnCancelButtonClicked(); });
    timerBar->Sequence();
}

// Called with each value of the countdown tween. The ring follows the exact value while the number
// is rounded up: at 8.4 the ring is at about 0.93 and the text still says 9, at 8.0 it turns to 8,
// and 0 appears only at the very end. Text and pop are touched only when the whole second changes.
void Revive::SetCountdown(float value) {
    timerBar->SetProgress(value / countdownTime);
    const int seconds = static_cast<int>(std::ceil(value));
    if (seconds == shownSeconds)
        return;
    const bool first = shownSeconds < 0;
    shownSeconds = seconds;
    if (auto* text = timerText->GetComponent<Engine::Text>())
        text->SetText(std::to_string(seconds));
    if (first)
        return;
    timerText->StopTweens(true, false);
    // The previous pop may have been stopped in the middle, so the scale is put back before
    // growing to 1.2 and returning, 0.2 s in all.
    timerText->SetScale(1.0f);
    timerText->Scale(0.1f, 1.2f);
    timerText->Scale(0.1f, 1.0f);
    timerText->Sequence();
}

void Revive::OnAcceptButtonClicked() {
    if (FlowChecks::IsFreeReviveAvailable()) {
        // The free revive is used up before the run resumes, so the next offer takes the advert
        // form.
        FlowChecks::MakeFreeReviveUnavailable();
        timerBar->StopTweens(true, false);
        FlowChecks::Revive();
        return;
    }
    // A cancel button that is not interactable is still in its opening delay. Pausing its tweens
    // keeps the rest of the wait: after a tap on accept at 0.5 s and a failed advert, 1.5 s
    // remain.
    const bool cancelWaiting = !cancelButton->IsInteractable();
    if (cancelWaiting)
        cancelButton->PauseTweens();
    // The countdown waits while the advert plays.
    timerBar->PauseTweens();
    // Both buttons are locked until the advert reports back, so neither a second advert nor a
    // refusal can start meanwhile.
    acceptButton->DisableInteractions();
    cancelButton->DisableInteractions();
    Incentivized::Show(advertPlacement, [this, cancelWaiting](bool success) {
        acceptButton->EnableInteractions();
        cancelButton->EnableInteractions();
        if (success) {
            // Stopped for good, or the countdown could still reach its end and request a reset
            // after the revive.
            timerBar->StopTweens(true, false);
            FlowChecks::Revive();
            return;
        }
        if (cancelWaiting) {
            // Undoes the enabling above for a button still in its delay; the resumed tweens enable
            // it when the wait is over.
            cancelButton->DisableInteractions();
            cancelButton->ResumeTweens();
        }
        // The countdown goes on from where it paused, so a failed advert neither costs time nor
        // gives any back.
        timerBar->ResumeTweens();
        acceptButton->Shake();
    });
}

void Revive::OnCancelButtonClicked() {
    // The button and the countdown both end here, and the hiding takes time. The flag lets one of
    // them through per showing, so a single reset is requested.
    if (cancelled)
        return;
    cancelled = true;
    timerBar->StopTweens(true, false);
    // The reset is handed to Hide as its callback instead of being sent at once. It captures
    // nothing, so it does not depend on this screen.
    Hide([] { Events::RequestCustomReset.Call(); });
}

}  // namespace Tolvar::Application::Screens
