/*
 * Asks the player for a star rating and sends the answer on as an event. A showing starts with no
 * stars chosen, the rate button hidden, a hand pointing at the stars and the close button inactive
 * until its ring has filled. Tapping a star stores the count in starsCount and brings in the rate
 * button, which reads that count when tapped. Both ways out raise their event first, then hide the
 * popup and go back to the previous state.
 */
#include "game/popups/rate.h"

#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites.h"
#include "framework/entities/spine.h"
#include "framework/services/device/media.h"
#include "game/entities/ui/rate_buttons.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Popups {

using Managers::StatesManager;

Rate::Rate() {
    orderInParent = 40;
    showingAnimationTime = 0.3f;
    hidingAnimationTime = 0.2f;
}

void Rate::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& dim = Ui::Stretched(root, "background");
    Ui::Picture(dim, "", false, Ui::Palette::dim).raycastTarget = true;
    background = &Ui::Attach<::Tolvar::Entities::Node>(dim);
    Engine::SceneObject& panel = Ui::Element(root, "panel", {0.5f, 0.5f}, {0, 0}, {920, 720});
    Ui::Picture(panel, "Panel");
    foreground = &Ui::Attach<::Tolvar::Entities::Node>(panel);
    Ui::Label(Ui::Element(panel, "title", {0.5f, 1}, {0, -80}, {780, 110}), "ENJOYING THE GAME?", 70,
              Ui::Palette::ink);
    Ui::Label(Ui::Element(panel, "text", {0.5f, 1}, {0, -190}, {780, 80}), "Tap a star to rate it", 50,
              Engine::Color{0.35f, 0.4f, 0.5f, 1});
    const Engine::Sprite* lit = Engine::Sprites::Find("Star");
    const Engine::Sprite* unlit = Engine::Sprites::Find("StarEmpty");
    // The stars stand 160 apart at x = -320 to 320, and at 150 wide they leave gaps of 10. The
    // handler passes i + 1, so the count runs from 1 to 5 and 0 is free to mean that nothing is
    // chosen.
    for (int i = 0; i < 5; ++i) {
        auto& star = Ui::MakeButton<Entities::RateStarButton>(panel, "star", "StarEmpty", "", {0.5f, 0.5f},
                                                              {(i - 2) * 160.0f, -10}, {150, 150},
                                                              [this, i] { OnStarsButtonClicked(i + 1); });
        star.Object().GetComponent<Engine::Image>()->type = Engine::ImageType::Simple;
        star.activeSprite = lit;
        star.inactiveSprite = unlit;
        starsButtons[static_cast<size_t>(i)] = &star;
    }
    // The fingertip taps the fifth star; its "Press" flashes the row.
    Engine::SceneObject& hand = Ui::Element(panel, "hand", {0.5f, 0.5f}, {330, -30}, {170, 170});
    hand.AddComponent<Engine::CanvasGroup>();
    spine = &Ui::Skeletal(hand, "Hand", 0.8f);
    rateButton =
        &Ui::MakeButton<Entities::ExtendedButton>(panel, "rate", "ButtonGreen", "RATE", {0.5f, 0}, {0, 70},
                                                  {420, 160}, [this] { OnRateUsButtonClicked(); });

    // The close button in the corner, with the ring that fills while it waits.
    Engine::SceneObject& ring = Ui::Element(panel, "counter", {1, 1}, {40, 40}, {150, 150});
    Engine::Image& fill = Ui::Picture(ring, "LevelBubble", false);
    fill.type = Engine::ImageType::Filled;
    fill.fillMethod = Engine::FillMethod::Radial360;
    fill.fillOrigin = static_cast<int>(Engine::Origin360::Top);
    counter = &Ui::Attach<::Tolvar::Entities::Node>(ring);
    Engine::SceneObject& close = Ui::Element(ring, "close", {0.5f, 0.5f}, {0, 0}, {120, 120});
    Engine::Image& face = Ui::Picture(close, "RoundClose", false);
    closeButton = &Ui::Attach<Entities::RateCloseButton>(close);
    Ui::Pressable(*closeButton, face, [this] { OnBackButtonClicked(); });
    // The tint is a second copy of the button's sprite laid over its face, so it has the same
    // outline. Its active colour has alpha 0 and lets the face show; the inactive one covers it in
    // grey.
    closeButton->background = &Ui::Attach<::Tolvar::Entities::Node>(Ui::Stretched(close, "tint"));
    closeButton->activeColor = Engine::Color{1, 1, 1, 0};
    closeButton->inactiveColor = Engine::Color{0.62f, 0.65f, 0.72f, 0.85f};
    Ui::Picture(closeButton->background->Object(), "RoundClose", false, closeButton->inactiveColor);
}

void Rate::Subscribe() {
    Popup::Subscribe();
    Events::RateState += {this, &Rate::OnRateState};
}

void Rate::Unsubscribe() {
    Popup::Unsubscribe();
    Events::RateState -= {this, &Rate::OnRateState};
}

void Rate::OnRateState() {
    Show();
}

void Rate::OnStartShowing() {
    // Everything below uses nodes that BuildLayout creates, so the layout has to be in place
    // first. A repeated call returns at once.
    EnsureLayout();
    starsCount = 0;
    // Any countdown from an earlier showing is stopped before the ring goes back to 0; otherwise
    // its end could activate the close button too soon. The new one runs for screenCloseDelay and
    // activates the button when it finishes.
    counter->StopTweens(true, false);
    counter->SetProgress(0);
    counter->Progress(screenCloseDelay, 1);
    counter->Finish([this] { closeButton->SetButtonActivation(true); });
    counter->Sequence();
    closeButton->SetButtonActivation(false);
    rateButton->Object().SetActive(false);
    spine->Reset();
    spine->StopTweens(true, false);
    spine->Object().SetActive(true);
    // The last showing may have ended with the hand faded out by a star tap, so it is made fully
    // visible again.
    spine->SetFade(1);
    spine->StartAnimation(pressAnimationName, true);
}

// Lights the stars from the left up to the tapped one: for index 3, stars 0, 1 and 2 pass the test
// and 3 and 4 do not. A later tap on a lower star therefore turns the higher ones off again.
void Rate::OnStarsButtonClicked(int index) {
    starsCount = index;
    for (size_t i = 0; i < starsButtons.size(); ++i) {
        starsButtons[i]->StopTweens(true, false);
        starsButtons[i]->SetButtonActivation(static_cast<int>(i) < starsCount);
    }
    rateButton->Object().SetActive(true);
    rateButton->AnimateShow();
    // The hand has done its job once a star is chosen, so its animation stops and it fades out in
    // 0.2 s.
    spine->StopAnimations();
    spine->StopTweens(true, false);
    spine->Fade(0.2f, 0);
    spine->Sequence();
}

// Without a chosen star the tap does nothing. A count above storeStars opens the store as well;
// RateAccepted carries the count in either case.
void Rate::OnRateUsButtonClicked() {
    if (starsCount == 0)
        return;
    if (starsCount > storeStars)
        Media::OpenStore();
    Events::RateAccepted.Call(starsCount);
    Hide([] { StatesManager::ChangeState(StatesManager::previousState); });
}

void Rate::OnBackButtonClicked() {
    Events::RateCancelled.Call();
    // The lambda captures nothing and reads previousState when it runs, not at the moment of the
    // tap.
    Hide([] { StatesManager::ChangeState(StatesManager::previousState); });
}

}  // namespace Tolvar::Application::Popups
