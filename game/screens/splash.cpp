/*
 * Drives one full-screen picture in two ways: as a curtain that closes, lets the reset happen and
 * lifts, and as a white flash that starts opaque. Both end through Hide, whose OnStartHiding fades
 * the picture away. Each path first stops the tweens left by the other, as they share the same
 * node.
 */
#include "game/screens/splash.h"

#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/events.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"

namespace Tolvar::Application::Screens {

Splash::Splash() {
    orderInParent = 90;
    // Equal to the picture's own fade, so Show's callback arrives as the curtain becomes opaque,
    // and the reset is not seen.
    showingAnimationTime = fadeTime;
    hidingAnimationTime = fadeTime;
}

void Splash::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& cover = Ui::Stretched(root, "background");
    curtain = &Ui::Picture(cover, "", false, Ui::Palette::curtain);
    background = &Ui::Attach<::Tolvar::Entities::Node>(cover);
}

void Splash::Subscribe() {
    Screen::Subscribe();
    Events::RequestCustomReset += {this, &Splash::OnRequestCustomReset};
    Events::PlayerCrashed += {this, &Splash::OnPlayerCrashed};
}

void Splash::Unsubscribe() {
    Screen::Unsubscribe();
    Events::RequestCustomReset -= {this, &Splash::OnRequestCustomReset};
    Events::PlayerCrashed -= {this, &Splash::OnPlayerCrashed};
}

void Splash::OnRequestCustomReset() {
    // The event may come before this screen has woken, when background and curtain are still null.
    EnsureLayout();
    background->StopTweens(true, false);
    background->SetColor(Ui::Palette::curtain);
    background->SetFade(0);
    // While it falls and covers the reset it takes every tap; not the flash, nor while it lifts,
    // so the finger that drives on after a revive reaches the game at once.
    curtain->raycastTarget = true;
    background->Fade(fadeTime, 1).SetEase(Engine::Ease::InSine);
    background->Sequence();
    Show([this] {
        ::Tolvar::Events::RequestReset();
        Hide();
    });
}

void Splash::OnPlayerCrashed() {
    EnsureLayout();
    background->StopTweens(true, false);
    background->SetColor(Engine::Color::White());
    curtain->raycastTarget = false;
    background->SetFade(1);
    // The flash stays fully white for 0.1 s and then fades over another 0.1 s, about 0.2 s in all.
    background->Delay(fadeTime);
    background->Fade(fadeTime, 0).SetEase(Engine::Ease::InSine);
    background->Sequence();
    Show([this] { Hide(); });
}

void Splash::OnStartHiding() {
    Screen::OnStartHiding();
    curtain->raycastTarget = false;
    // Replaces whatever fade is still running, so the lift starts from the picture's present
    // opacity.
    background->StopTweens(true, false);
    background->Fade(fadeTime, 0).SetEase(Engine::Ease::InSine);
    background->Sequence();
}

}  // namespace Tolvar::Application::Screens
