/*
 * Finds the buttons a tap may aim at and judges from their live state whether a tap would count.
 * Find keeps its result in one static record shared by all callers, so a returned reference shows
 * the newest lookup, not a snapshot.
 */
#include "game/screens/screen_finder.h"

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/rate_buttons.h"
#include "game/popups/rate.h"
#include "game/screens/finish.h"
#include "game/screens/restart.h"
#include "game/screens/revive.h"

namespace Tolvar::Application::Screens {

const Found& Find(const Engine::Scene& scene) {
    static Found found;
    // finishNext doubles as the sign of a complete lookup: while the finish screen or its button
    // does not exist yet, each call searches again.
    if (found.scene == &scene && found.finishNext)
        return found;
    found = Found{};
    found.scene = &scene;
    if (Finish* f = FindScreen<Finish>(scene)) {
        found.finishNext = f->nextButton;
        found.finishCancel = f->buttonCancel;
    }
    if (Restart* r = FindScreen<Restart>(scene))
        found.restart = r->restartButton;
    if (Revive* r = FindScreen<Revive>(scene)) {
        found.reviveAccept = r->acceptButton;
        found.reviveCancel = r->cancelButton;
    }
    if (Popups::Rate* r = FindScreen<Popups::Rate>(scene))
        found.rateClose = r->closeButton;
    return found;
}

bool IsReadyToTap(const ::Tolvar::Entities::Button* button) {
    if (!button || !button->Object().ActiveInHierarchy() || !button->IsInteractable())
        return false;
    // Tolerates the end of a grow-in tween: a scale of 0.99 passes, 0.97 does not.
    if (std::abs(button->GetScale().x - 1.0f) > 0.02f)
        return false;
    // Faded in: every group above it is (nearly) opaque.
    for (const Engine::Transform* t = &button->GetTransform(); t; t = t->Parent())
        if (const auto* group = t->Object().GetComponent<Engine::CanvasGroup>())
            if (group->alpha < 0.95f)
                return false;
    return true;
}

Engine::Vector2 ScreenCentre(const ::Tolvar::Entities::Button& button) {
    // The cast only satisfies the accessor's non-const parameter; the rectangle is read, not
    // changed.
    return Engine::RectTransform::Of(const_cast<Engine::SceneObject&>(button.Object())).ScreenRect().Center();
}

}  // namespace Tolvar::Application::Screens
