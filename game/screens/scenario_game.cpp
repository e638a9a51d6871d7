/*
 * Keeps a progress bar on screen while a scenario of its own kind is being driven. State changes
 * and the end of a scenario stop share one visibility check, and the start of a stop hides the
 * screen. The bar is primed as the showing starts and then refreshed on each Update in the Game
 * state. Derived classes give the kind and the caption, and may add to the layout.
 */
#include "game/screens/scenario_game.h"

#include "engine/ui/rect_transform.h"
#include "game/entities/ui/progress_bar.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

using Managers::ScenariosManager;
using Node = ::Tolvar::Entities::Node;

ScenarioGame::ScenarioGame() {
    orderInParent = 5;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.2f;
}

void ScenarioGame::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& bar = Ui::Element(root, "progress", {0.5f, 1}, {0, -190}, {620, 150});
    progressBar = &Ui::Attach<Entities::ProgressBar>(bar);
    Ui::ShadowLabel(bar, "caption", Caption(), 44, {0.5f, 1}, {0, -10}, {520, 56}, Ui::Palette::gold);
    Engine::SceneObject& frame = Ui::Element(bar, "background", {0.5f, 0}, {0, 20}, {520, 64});
    Ui::Picture(frame, "BarFrame");
    // The bar does not create its own parts: it is given the frame and the fill, and the fill is a
    // child of the frame, so it moves with it.
    progressBar->background = &Ui::Attach<Node>(frame);
    Engine::SceneObject& fill = Ui::Element(frame, "fill", {0, 0.5f}, {24, 0}, {90, 40});
    Ui::Picture(fill, "BarFill");
    progressBar->foreground = &Ui::Attach<Node>(fill);
}

void ScenarioGame::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &ScenarioGame::OnStateChanged};
    Events::ScenarioStopStarted += {this, &ScenarioGame::OnScenarioStopStarted};
    Events::ScenarioStopFinished += {this, &ScenarioGame::OnScenarioStopFinished};
}

void ScenarioGame::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &ScenarioGame::OnStateChanged};
    Events::ScenarioStopStarted -= {this, &ScenarioGame::OnScenarioStopStarted};
    Events::ScenarioStopFinished -= {this, &ScenarioGame::OnScenarioStopFinished};
}

bool ScenarioGame::IsCurrent() const {
    return ScenariosManager::isScenarioRunning && scenarioType == ScenariosManager::currentScenarioType;
}

// Acts only when the wanted visibility differs from the present one. Going to Menu drops the bar
// at once, while leaving Game for another state, such as Finish, plays the hiding animation.
void ScenarioGame::OnStateChanged() {
    const bool show = StateIs(GameState::Game) && IsCurrent();
    if (show && !isCreated)
        Show();
    else if (!show && isCreated)
        StateIs(GameState::Menu) ? InstantHide() : Hide();
}

void ScenarioGame::OnScenarioStopStarted() {
    // All kinds hear this event; a screen that is not up or not of the running kind has nothing to
    // hide.
    if (IsCurrent() && isCreated)
        Hide();
}

// Checks everything anew, since the state may have changed while the stop was open.
void ScenarioGame::OnScenarioStopFinished() {
    OnStateChanged();
}

void ScenarioGame::OnStartShowing() {
    Screen::OnStartShowing();
    if (progressBar) {
        // ScenarioGameMonster may have left the bar switched off, and it switches it off again
        // after this call.
        progressBar->Object().SetActive(true);
        // Reset before SetProgress, so the bar does not start from the value of the last run.
        progressBar->previousProgress = 0;
        progressBar->SetProgress(Managers::LevelsManager::GetLevelProgress());
    }
}

void ScenarioGame::Update() {
    // Outside Game the bar keeps its last value, so it does not move during the hiding animation.
    if (progressBar && StateIs(GameState::Game))
        progressBar->SetProgress(Managers::LevelsManager::GetLevelProgress());
}

}  // namespace Tolvar::Application::Screens
