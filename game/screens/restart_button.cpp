/*
 * A round button in the top left corner requests a reset of the level when pressed. It appears in
 * the Game state on a plain level and leaves with that state. A scenario stop hides it too, and
 * the end of the stop runs the same check as a state change.
 */
#include "game/screens/restart_button.h"

#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/screens/progress.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

RestartButton::RestartButton() {
    orderInParent = 6;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.2f;
}

void RestartButton::BuildLayout() {
    Engine::RectTransform::Of(Object()).StretchToParent();
    // Anchored to the top left corner, 40 in and 40 down. The returned button is not kept, since
    // nothing later needs to reach it.
    Ui::MakeButton<::Tolvar::Entities::Button>(Object(), "restart", "RoundRestart", "", {0, 1}, {40, -40},
                                               {150, 150}, [this] { OnRestartButtonClicked(); });
}

void RestartButton::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &RestartButton::OnStateChanged};
    Events::ScenarioStopStarted += {this, &RestartButton::OnScenarioStopStarted};
    Events::ScenarioStopFinished += {this, &RestartButton::OnScenarioStopFinished};
}

void RestartButton::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &RestartButton::OnStateChanged};
    Events::ScenarioStopStarted -= {this, &RestartButton::OnScenarioStopStarted};
    Events::ScenarioStopFinished -= {this, &RestartButton::OnScenarioStopFinished};
}

// In Game on a level that is not plain, neither call is made and the visibility stays as it was.
void RestartButton::OnStateChanged() {
    if (!StateIs(GameState::Game))
        Hide();
    else if (IsPlainLevelInGame())
        Show();
}

void RestartButton::OnScenarioStopStarted() {
    Hide();
}

// Goes through the state check instead of a bare Show, so the button stays away if Game ended
// while the stop was open.
void RestartButton::OnScenarioStopFinished() {
    OnStateChanged();
}

void RestartButton::OnRestartButtonClicked() {
    Events::RequestCustomReset.Call();
}

}  // namespace Tolvar::Application::Screens
