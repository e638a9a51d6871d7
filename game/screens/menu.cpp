/*
 * Puts up the logo and the store button and takes them away again as the game's state changes.
 * OnStateChanged picks between showing, an animated hide and an instant one; a coming reset hides
 * at once as well. OnStartHiding and OnLaunchStarted leave the logo faded out and the button
 * shifted or inactive, so OnStartShowing has to put all of that back. The click handlers just
 * change the state and leave the hiding to OnStateChanged.
 */
#include "game/screens/menu.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
#include "framework/entities/spine.h"
#include "framework/events/events.h"
#include "framework/presentations/presentation.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

Menu::Menu() {
    orderInParent = 12;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.3f;
}

void Menu::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    // The logo stands on its own plates, readable over any sky the schemes paint.
    Engine::SceneObject& title = Ui::Element(root, "logo", {0.5f, 1}, {0, -200}, {720, 330});
    // One group over plate and ribbon, so a single fade of the logo takes both with their labels.
    title.AddComponent<Engine::CanvasGroup>();
    logo = &Ui::Attach<::Tolvar::Entities::Node>(title);
    Engine::SceneObject& plate = Ui::Element(title, "plate", {0.5f, 1}, {0, 0}, {720, 210});
    Ui::Picture(plate, "PanelHeader");
    Ui::ShadowLabel(plate, "name", "CARGO", 150, {0.5f, 0.5f}, {0, 6}, {660, 170});
    Engine::SceneObject& ribbon = Ui::Element(title, "ribbon", {0.5f, 0}, {0, 0}, {560, 120});
    Ui::Picture(ribbon, "PanelDark");
    Ui::ShadowLabel(ribbon, "delivery", "DELIVERY", 72, {0.5f, 0.5f}, {0, 4}, {500, 96}, Ui::Palette::gold);

    Engine::SceneObject& store = Ui::Element(root, "store", {0, 0}, {50, 380}, {260, 150});
    Ui::Picture(store, "ButtonOrange");
    buttonStore = &Ui::Attach<::Tolvar::Entities::Button>(store);
    Ui::Pressable(*buttonStore, *store.GetComponent<Engine::Image>(), [this] { OnStoreButtonClocked(); });
    buttonStore->saveTransforms = true;
    Ui::ShadowLabel(store, "caption", "CARS", 58, {0.5f, 0.5f}, {0, 4}, {220, 110});
    // The star badge pops in over the button's corner each time the menu shows.
    Engine::SceneObject& corner = Ui::Element(store, "corner", {1, 1}, {20, 20}, {80, 80});
    Engine::SceneObject& badge = Ui::Element(corner, "badge", {0.5f, 0.5f}, {0, 0}, {80, 80});
    storeButtonSpine = &Ui::Skeletal(badge, "StarBadge", 0.7f);
}

void Menu::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Menu::OnStateChanged};
    Events::LaunchStarted += {this, &Menu::OnLaunchStarted};
    ::Tolvar::Events::PreReset += {this, &Menu::OnPreReset};
}

void Menu::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Menu::OnStateChanged};
    Events::LaunchStarted -= {this, &Menu::OnLaunchStarted};
    ::Tolvar::Events::PreReset -= {this, &Menu::OnPreReset};
}

void Menu::OnStateChanged() {
    switch (CurrentState()) {
        case GameState::Menu:
            Show();
            break;
        case GameState::Settings:
            break;
        case GameState::Store:
            InstantHide();
            break;
        default:
            Hide();
            break;
    }
}

void Menu::OnPreReset() {
    InstantHide();
}

bool Menu::HasStore() {
    // -1 means not looked up yet; the any_of result then turns it into 0 or 1. The scene is
    // searched once per menu object, so a store presentation added after that search is not
    // noticed.
    if (storeKnown < 0) {
        std::vector<Presentations::Presentation*> all;
        Object().GetScene().FindComponents(all, true);
        storeKnown = std::any_of(all.begin(), all.end(), [](const Presentations::Presentation* p) {
            return p->ClassName() == "Store";
        });
    }
    return storeKnown == 1;
}

void Menu::OnStartShowing() {
    Screen::OnStartShowing();
    logo->StopTweens(true, false);
    logo->SetFade(1);
    buttonStore->StopTweens(true, false);
    // Undoes the slide of OnStartHiding. Without it repeated hides would add up: x 50, then -450,
    // then -950.
    buttonStore->ResetTransform();
    // A press's spring back, cut short when the store opened, would leave it a little smaller.
    buttonStore->SetScale(1.0f);
    // The tutorial check stands first, so on that level the scene is not searched. OnLaunchStarted
    // switches the button off, which is why its active flag is set anew at each showing.
    buttonStore->Object().SetActive(!Managers::LevelsManager::IsTutorialLevel() && HasStore());
    storeButtonSpine->Reset();
    storeButtonSpine->StartAnimation("animation", false);
}

void Menu::OnStartHiding() {
    Screen::OnStartHiding();
    // Ends 0.1 s before the button's slide: 0.3 - 0.1 = 0.2 s. The max keeps the duration from
    // going negative if the hiding time is ever set below 0.1.
    logo->Fade(std::max(0.0f, hidingAnimationTime - 0.1f), 0);
    logo->Sequence();
    buttonStore->MoveLocalBy(hidingAnimationTime, storeButtonHideShift, 0, 0)
        .SetEase(Engine::Ease::InOutCubic);
    buttonStore->Sequence();
}

void Menu::OnLaunchStarted() {
    // The launch takes the button away at once, while the logo still gets the full 0.3 s to fade.
    buttonStore->Object().SetActive(false);
    logo->Fade(hidingAnimationTime, 0);
    logo->Sequence();
}

void Menu::OnSettingsButtonClicked() {
    ChangeState(GameState::Settings);
}

void Menu::OnStoreButtonClocked() {
    ChangeState(GameState::Store);
}

}  // namespace Tolvar::Application::Screens
