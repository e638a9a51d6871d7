/*
 * Shows the settings panel while the game state is Settings and hides it in any other. The back
 * button never hides the screen itself: it changes the state, and the StateChanged event that
 * follows does the hiding.
 */
#include "game/screens/settings.h"

#include "engine/ui/rect_transform.h"
#include "game/events/events.h"
#include "game/screens/screen_states.h"
#include "game/screens/settings_panel.h"

namespace Tolvar::Application::Screens {

Settings::Settings() {
    orderInParent = 30;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.2f;
}

void Settings::BuildLayout() {
    Engine::RectTransform::Of(Object()).StretchToParent();
    BuildSettingsPanel(Object(), [this] { OnBackButtonClicked(); });
}

void Settings::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Settings::OnStateChanged};
}

void Settings::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Settings::OnStateChanged};
}

void Settings::OnStateChanged() {
    if (StateIs(GameState::Settings))
        Show();
    else
        Hide();
}

// Opened from the menu, previousState is Menu, so this leads back there.
void Settings::OnBackButtonClicked() {
    ChangeState(Managers::StatesManager::previousState);
}

}  // namespace Tolvar::Application::Screens
