/*
 * Covers the game with a loading picture and drives its bar by a timer, not by measured work.
 * Entering Preload shows the screen; OnStartShowing then plays one named sequence of pause,
 * filling and finish, and the finish hides the screen, asks for the reset and moves on to Menu.
 * The name is the shared handle by which OnStateChanged sees whether the loading still runs and
 * OnRemoteParametersReceived speeds it up.
 */
#include "game/screens/preloader.h"

#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/events.h"
#include "game/entities/ui/progress_bar.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

Preloader::Preloader() {
    orderInParent = 100;
    hidingAnimationTime = 0.3f;
}

void Preloader::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    // Takes the touches over the whole screen, so they do not reach what lies beneath.
    Ui::Picture(Ui::Stretched(root, "background"), "", false, Engine::Color{0.17f, 0.24f, 0.40f, 1})
        .raycastTarget = true;
    Ui::ShadowLabel(root, "title", "CARGO", 190, {0.5f, 0.5f}, {0, 300}, {1000, 220}, Ui::Palette::gold);
    Ui::ShadowLabel(root, "subtitle", "DELIVERY", 110, {0.5f, 0.5f}, {0, 140}, {1000, 140});
    Ui::Picture(Ui::Element(root, "hand", {0.5f, 0.5f}, {0, -120}, {220, 220}), "Hand", false);

    Engine::SceneObject& bar = Ui::Element(root, "progress", {0.5f, 0}, {0, 300}, {520, 80});
    progressBar = &Ui::Attach<Entities::PreloaderProgressBar>(bar);
    Ui::Picture(bar, "BarFrame");
    Engine::SceneObject& fill = Ui::Element(bar, "fill", {0, 0.5f}, {24, 0}, {90, 48});
    Ui::Picture(fill, "BarFillGold");
    progressBar->foreground = &Ui::Attach<::Tolvar::Entities::Node>(fill);
    // The bar's own starting width replaces the 90 given to Element; the height of 48 stays.
    Engine::RectTransform::Of(fill).SetSizeDelta({Entities::ProgressBar::progressForegroundStartWidth, 48});
    Ui::ShadowLabel(root, "loading", "LOADING...", 56, {0.5f, 0}, {0, 420}, {700, 80});
}

void Preloader::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Preloader::OnStateChanged};
    ::Tolvar::Events::RemoteParametersReceived += {this, &Preloader::OnRemoteParametersReceived};
}

void Preloader::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Preloader::OnStateChanged};
    ::Tolvar::Events::RemoteParametersReceived -= {this, &Preloader::OnRemoteParametersReceived};
}

// A game that has left Preload another way (a reset of its own) is not covered, nor reset again
// when the loading would have ended.
void Preloader::OnStateChanged() {
    if (StateIs(GameState::Preload))
        Show();
    else if (isCreated && GetTween(loadingAnimationTweenName).IsActive())
        InstantHide();
}

void Preloader::OnStartShowing() {
    Screen::OnStartShowing();
    Delay(startPause);
    // Adds 9 s to the 1 s pause. The easing starts slowly: a quarter through the filling, 3.25 s
    // after the start, the bar stands at about 0.15, and at 5.5 s it is at 0.5.
    Value(loadingTime, 0, 1, [this](float v) {
        progressBar->SetProgress(v);
    }).SetEase(Engine::Ease::InOutSine);
    Finish([this] {
        Hide([] {
            ::Tolvar::Events::RequestReset();
            ChangeState(GameState::Menu);
        });
    });
    Name(loadingAnimationTweenName);
    Sequence();
}

// Before the loading has started there is nothing to speed up.
void Preloader::OnRemoteParametersReceived(const std::string&) {
    // At ten times the speed, parameters that arrive 4 s after the start shrink the remaining 6 s
    // to 0.6 s.
    SetTweenSpeed(loadingAnimationTweenName, remoteSpeedUp);
}

}  // namespace Tolvar::Application::Screens
