/*
 * Shows an empty, full-size screen while the state is Game and hides it in every other state. It
 * draws nothing itself: Subscribe ties it to StateChanged, and Unsubscribe has to undo that.
 */
#include "game/screens/game_screen.h"

#include "engine/ui/rect_transform.h"
#include "game/events/events.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

void Game::BuildLayout() {
    Engine::RectTransform::Of(Object()).StretchToParent();
}

void Game::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Game::OnStateChanged};
}

void Game::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Game::OnStateChanged};
}

void Game::OnStateChanged() {
    if (StateIs(GameState::Game))
        Show();
    else
        Hide();
}

}  // namespace Tolvar::Application::Screens
