/*
 * Keeps the settings button on view in the menu and under the open settings. A click only changes
 * the state; this screen and the settings screen each react to the StateChanged event on their
 * own.
 */
#include "game/screens/settings_button.h"

#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

SettingsButton::SettingsButton() {
    // Lower than the settings screen's 30, which orders the two while both are shown.
    orderInParent = 13;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.2f;
}

void SettingsButton::BuildLayout() {
    Engine::RectTransform::Of(Object()).StretchToParent();
    settingsButton = &Ui::MakeButton<::Tolvar::Entities::Button>(Object(), "settings", "RoundSettings", "",
                                                                 {1, 1}, {-40, -40}, {150, 150},
                                                                 [this] { OnSettingsButtonClicked(); });
}

void SettingsButton::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &SettingsButton::OnStateChanged};
}

void SettingsButton::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &SettingsButton::OnStateChanged};
}

// Settings counts as a showing state too, so the button does not vanish and return when the player
// opens and closes the settings.
void SettingsButton::OnStateChanged() {
    if (StateIs(GameState::Menu) || StateIs(GameState::Settings))
        Show();
    else
        Hide();
}

void SettingsButton::OnStartShowing() {
    Screen::OnStartShowing();
    // Puts the button back to full size in case a press or an earlier tween left it scaled.
    settingsButton->SetScale(1.0f);
}

void SettingsButton::OnSettingsButtonClicked() {
    ChangeState(GameState::Settings);
}

}  // namespace Tolvar::Application::Screens
