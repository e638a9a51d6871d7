/*
 * Shows a bar with the level's progress in the Game state and keeps it up to date. State changes
 * and the start and end of a scenario stop decide on showing and hiding; IsPlainLevelInGame holds
 * back the showing on the tutorial level and during a scenario. OnStartShowing clears what the
 * last use left and animates the bar in, while Update reads the progress from LevelsManager as
 * long as the state is Game.
 */
#include "game/screens/progress.h"

#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/text.h"
#include "game/entities/ui/progress_bar.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

using Managers::LevelsManager;

// Looks at the scenario and the level alone, not at the state: callers check for Game themselves,
// as OnStateChanged does.
bool IsPlainLevelInGame() {
    return Managers::ScenariosManager::currentScenarioType == ScenarioType::None &&
           !LevelsManager::IsTutorialLevel();
}

Progress::Progress() {
    orderInParent = 5;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.2f;
}

namespace {

::Tolvar::Entities::Text& LevelBubble(Engine::SceneObject& bar, const char* name, float x,
                                      const char* sprite) {
    // The x anchor picks the end of the bar: 0 puts the current level on the left, 1 the next
    // level on the right.
    Engine::SceneObject& bubble = Ui::Element(bar, name, {x, 0.5f}, {0, 0}, {120, 120});
    Ui::Picture(bubble, sprite, true);
    Engine::SceneObject& label = Ui::Stretched(bubble, "number");
    Ui::Label(label, "", 56).bestFit = true;
    auto& text = Ui::Attach<::Tolvar::Entities::Text>(label);
    text.parameter = "{0}";
    return text;
}

}  // namespace

void Progress::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    // Placed at -210 + 20 = -190, the height at which the rise in OnStartShowing ends.
    Engine::SceneObject& bar = Ui::Element(root, "bar", {0.5f, 1}, {0, startY + riseY}, {620, 120});
    bar.AddComponent<Engine::CanvasGroup>();
    progress = &Ui::Attach<Entities::GameProgressBar>(bar);
    Engine::SceneObject& frame = Ui::Element(bar, "background", {0.5f, 0.5f}, {0, 0}, {520, 64});
    Ui::Picture(frame, "BarFrame");
    progress->background = &Ui::Attach<::Tolvar::Entities::Node>(frame);
    Engine::SceneObject& fill = Ui::Element(frame, "fill", {0, 0.5f}, {24, 0}, {90, 40});
    Ui::Picture(fill, "BarFill");
    progress->foreground = &Ui::Attach<::Tolvar::Entities::Node>(fill);
    progress->currentLevel = &LevelBubble(bar, "current", 0, "LevelBubble");
    progress->nextLevel = &LevelBubble(bar, "next", 1, "LevelBubbleNext");
}

void Progress::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Progress::OnStateChanged};
    Events::ScenarioStopStarted += {this, &Progress::OnScenarioStopStarted};
    Events::ScenarioStopFinished += {this, &Progress::OnScenarioStopFinished};
}

void Progress::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Progress::OnStateChanged};
    Events::ScenarioStopStarted -= {this, &Progress::OnScenarioStopStarted};
    Events::ScenarioStopFinished -= {this, &Progress::OnScenarioStopFinished};
}

void Progress::OnStateChanged() {
    switch (CurrentState()) {
        case GameState::Game:
            if (IsPlainLevelInGame())
                Show();
            break;
        case GameState::Menu:
            InstantHide();
            break;
        default:
            Hide();
            break;
    }
}

void Progress::OnScenarioStopStarted() {
    Hide();
}

void Progress::OnScenarioStopFinished() {
    // Goes through the state check instead of calling Show, so a stop that ends outside Game does
    // not bring the bar up.
    OnStateChanged();
}

void Progress::OnStartShowing() {
    Screen::OnStartShowing();
    progress->StopTweens(true, false);
    progress->SetPosition(0, startY);
    progress->SetScale(0.9f);
    progress->SetFade(0.3f);
    // Each tween is closed by its own Sequence call, which keeps them from chaining: fade and
    // scale run side by side for 0.2 s while the rise takes 0.4 s.
    progress->Fade(0.2f, 1);
    progress->Sequence();
    progress->Scale(0.2f, 1);
    progress->Sequence();
    progress->MoveLocalBy(0.4f, 0, riseY, 0);
    progress->Sequence();
    progress->SetProgress(0);
    progress->SetLevelTexts();
}

void Progress::Update() {
    // Outside Game the fill keeps its last value, for instance while the bar is hiding.
    if (StateIs(GameState::Game))
        progress->SetProgress(LevelsManager::GetLevelProgress());
}

}  // namespace Tolvar::Application::Screens
