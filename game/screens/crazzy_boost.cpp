/*
 * Shows a launch button in the menu and settings states, if the manager allows it, and hides it in
 * other states. BuildLayout puts two alternative captions on one button, and OnStartShowing picks
 * between them. A click passes control to CrazyBoostManager, whose callback removes the button or
 * gives it back. Hiding and a granted boost both leave the button altered, so each showing first
 * restores it.
 */
#include "game/screens/crazzy_boost.h"

#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "game/entities/ui/button_blink_spine.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/crazy_boost_manager.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

using Managers::CrazyBoostManager;

CrazzyBoost::CrazzyBoost() {
    orderInParent = 14;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.3f;
}

void CrazzyBoost::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    buttonLaunch =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "launch", "ButtonPurple", "", {1, 0}, {-50, 380},
                                                  {420, 150}, [this] { OnLaunchButtonClicked(); });
    Engine::SceneObject& button = buttonLaunch->Object();
    Ui::Picture(Ui::Element(button, "bolt", {0, 0.5f}, {18, 4}, {110, 110}), "Bolt", false);
    Ui::ShadowLabel(button, "caption", "BOOST", 62, {0.5f, 0.5f}, {40, 22}, {260, 80});
    Engine::SceneObject& free = Ui::Element(button, "free", {0.5f, 0.5f}, {40, -34}, {220, 50});
    Ui::ShadowLabel(free, "text", "FREE", 42, {0.5f, 0.5f}, {0, 0}, {220, 50}, Ui::Palette::gold);
    withoutAdContent.push_back(&free);
    Engine::SceneObject& ad = Ui::Element(button, "ad", {0.5f, 0.5f}, {40, -34}, {220, 50});
    Ui::Picture(Ui::Element(ad, "video", {0, 0.5f}, {20, 0}, {56, 56}), "Video", false);
    Ui::ShadowLabel(ad, "text", "WATCH", 38, {0, 0.5f}, {84, 0}, {140, 50});
    adContent.push_back(&ad);
    Entities::ButtonBlinkSpine::Decorate(button);
}

void CrazzyBoost::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &CrazzyBoost::OnStateChanged};
}

void CrazzyBoost::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &CrazzyBoost::OnStateChanged};
}

void CrazzyBoost::OnStateChanged() {
    if (StateIs(GameState::Menu) || StateIs(GameState::Settings)) {
        if (CrazyBoostManager::IsCanShowCrazyBoost())
            Show();
    } else {
        Hide();
    }
}

void CrazzyBoost::OnStartShowing() {
    Screen::OnStartShowing();
    ShowLaunchButton();
    // Read once per showing and applied with opposite signs, so just one of the two captions is
    // active.
    const bool free = CrazyBoostManager::IsFreeCrazyBoostAvailable();
    for (Engine::SceneObject* o : withoutAdContent) o->SetActive(free);
    for (Engine::SceneObject* o : adContent) o->SetActive(!free);
}

void CrazzyBoost::ShowLaunchButton() {
    buttonLaunch->Object().SetActive(true);
    // Tweens stop before the position is set, since a hiding slide still running would carry the
    // button off again.
    buttonLaunch->StopTweens(true, false);
    buttonLaunch->SetPosition(buttonLaunch->defaultPosition);
    buttonLaunch->EnableInteractions();
}

void CrazzyBoost::OnStartHiding() {
    Screen::OnStartHiding();
    // The two moves split hidingAnimationTime: of 0.3 s, 0.06 s goes to a 20-unit pull to the left
    // and 0.24 s to the 800-unit exit to the right.
    buttonLaunch->MoveLocalBy(0.2f * hidingAnimationTime, -20, 0, 0).SetEase(Engine::Ease::OutCubic);
    buttonLaunch->MoveLocalBy(0.8f * hidingAnimationTime, 800, 0, 0).SetEase(Engine::Ease::InQuint);
    buttonLaunch->Sequence();
}

// The manager takes the free boost or asks for the advert, and raises the launch when granted.
void CrazzyBoost::OnLaunchButtonClicked() {
    // Disabled before the request, so a second tap can't call Take again while the answer is
    // pending.
    buttonLaunch->DisableInteractions();
    CrazyBoostManager::Take([this](bool granted) {
        if (granted) {
            // The button stays disabled as well as inactive here; ShowLaunchButton reverses both
            // at the next showing.
            buttonLaunch->Object().SetActive(false);
            return;
        }
        buttonLaunch->EnableInteractions();
        buttonLaunch->Shake();
    });
}

}  // namespace Tolvar::Application::Screens
