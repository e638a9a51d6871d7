/*
 * Gives popups their shared start: layout first, then the framework's own start, then an opening
 * tween on whichever of the two nodes the subclass has set.
 */
#include "game/popups/popup.h"

#include "engine/tween/ease.h"
#include "framework/entities/node.h"

namespace Tolvar::Application::Popups {

void Popup::StartShowingWithoutOpening() {
    EnsureLayout();
    ::Tolvar::Popups::Popup::OnStartShowing();
}

void Popup::OnStartShowing() {
    StartShowingWithoutOpening();
    PlayOpening();
}

void Popup::PlayOpening() {
    if (background) {
        background->StopTweens(true, false);
        background->SetFade(0.5f);
        background->Fade(0.2f, 0.8f).SetEase(Engine::Ease::OutSine);
        background->Sequence();
    }
    if (foreground) {
        foreground->StopTweens(true, false);
        foreground->SetScale(0.95f);
        foreground->SetRotation(0, 0, -1);
        foreground->Scale(0.8f, 1.0f).SetEase(Engine::Ease::OutElastic);
        foreground->Sequence();
        // Kept apart from the scale sequence so that both run together, 0.8 s and 1.1 s long.
        foreground->Rotate(1.1f, 0, 0, 0, true).SetEase(Engine::Ease::OutElastic);
        foreground->Sequence();
    }
}

}  // namespace Tolvar::Application::Popups
