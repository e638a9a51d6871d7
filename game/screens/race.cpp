/*
 * Two pills sit at the same spot near the top of the screen, one with the level number and one
 * with the tutorial caption, and the code keeps one of them active at a time. State changes decide
 * whether the screen is visible, and both the start of a showing and a finished reset put the
 * level number back. A finished cargo unloading on the tutorial level shows the screen and swaps
 * in the tutorial pill.
 */
#include "game/screens/race.h"

#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/text.h"
#include "framework/events/events.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

using Managers::LevelsManager;

Race::Race() {
    orderInParent = 10;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.2f;
}

void Race::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& pill = Ui::Element(root, "level", {0.5f, 1}, {0, -560}, {360, 110});
    Ui::Picture(pill, "PanelDark", true, Engine::Color{1, 1, 1, 0.85f});
    textLevelBackground = &Ui::Attach<::Tolvar::Entities::Node>(pill);
    Engine::SceneObject& label = Ui::Stretched(pill, "text");
    Engine::Text& text = Ui::Label(label, "", 64);
    // The pill is fitted to the text in UpdateLevelText, so the text must keep its own size
    // instead of shrinking to the pill.
    text.bestFit = false;
    textLevel = &Ui::Attach<::Tolvar::Entities::Text>(label);
    textLevel->parameter = "LEVEL {0}";

    Engine::SceneObject& tutorial = Ui::Element(root, "tutorial", {0.5f, 1}, {0, -560}, {460, 110});
    Ui::Picture(tutorial, "PanelHeader");
    Ui::ShadowLabel(tutorial, "text", "TUTORIAL", 64, {0.5f, 0.5f}, {0, 2}, {420, 100});
    textTutorialBackground = &Ui::Attach<::Tolvar::Entities::Node>(tutorial);
    tutorial.SetActive(false);
}

void Race::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Race::OnStateChanged};
    Events::CargoUnloadFinished += {this, &Race::OnCargoUnloadFinished};
    ::Tolvar::Events::PostReset += {this, &Race::OnPostReset};
}

void Race::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Race::OnStateChanged};
    Events::CargoUnloadFinished -= {this, &Race::OnCargoUnloadFinished};
    ::Tolvar::Events::PostReset -= {this, &Race::OnPostReset};
}

// On the tutorial level, Menu and Settings lead to neither Show nor Hide, so the screen stays as
// it was.
void Race::OnStateChanged() {
    if (StateIs(GameState::Menu) || StateIs(GameState::Settings)) {
        if (!LevelsManager::IsTutorialLevel())
            Show();
    } else {
        Hide();
    }
}

void Race::OnStartShowing() {
    Screen::OnStartShowing();
    UpdateLevelText();
}

void Race::OnPostReset() {
    UpdateLevelText();
}

void Race::UpdateLevelText() {
    // A reset can arrive before the first showing, when the layout pointers may still be null.
    EnsureLayout();
    textTutorialBackground->Object().SetActive(false);
    textLevelBackground->Object().SetActive(true);
    textLevel->SetData(std::vector<int>{LevelsManager::currentLevelIndex});
    // Measured after SetData, so the width belongs to the new number: a text 200 wide gives a pill
    // of 200 + 50 = 250.
    auto* text = textLevel->GetComponent<Engine::Text>();
    textLevelBackground->SetWidth(text->PreferredWidth() + backgroundPadding);
}

void Race::OnCargoUnloadFinished() {
    if (!LevelsManager::IsTutorialLevel())
        return;
    // Show comes before the swap because OnStartShowing switches the level pill back on.
    Show();
    textLevelBackground->Object().SetActive(false);
    textTutorialBackground->Object().SetActive(true);
    textTutorialBackground->StopTweens(true, false);
    // Starts from nothing, so the caption pops up to full size in 0.2 s, with OutBack carrying it
    // slightly past 1 first.
    textTutorialBackground->SetScale(0.0f);
    textTutorialBackground->Scale(0.2f, 1.0f).SetEase(Engine::Ease::OutBack);
    textTutorialBackground->Sequence();
}

}  // namespace Tolvar::Application::Screens
