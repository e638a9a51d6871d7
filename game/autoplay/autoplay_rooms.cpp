/*
 * Chooses one button for the current frame on each of two reward screens and leaves the tap to the
 * caller. Both functions look up the visible screen with Shown, then return the first candidate,
 * in order of preference, that passes Ready. Nothing is remembered between calls.
 */
#include "game/autoplay/autoplay_rooms.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "framework/entities/button.h"
#include "game/entities/ui/extended_button.h"
#include "game/popups/chest_button.h"
#include "game/popups/chests.h"
#include "game/screens/lucky_box_screen.h"

namespace Tolvar::Application::Autoplay::Rooms {

namespace {

// Searches the scene anew on each call; a screen that exists but is hidden counts as absent.
template <class T>
T* Shown(const Engine::Scene& scene) {
    std::vector<T*> all;
    scene.FindComponents(all, true);
    for (T* screen : all)
        if (screen->Object().ActiveInHierarchy())
            return screen;
    return nullptr;
}

// Fully appeared: live, pressable, and at full size all the way up (nothing still popping in).
bool Ready(const ::Tolvar::Entities::Button* button, const Engine::Transform& screen) {
    if (!button || !button->Object().ActiveInHierarchy() || !button->IsInteractable())
        return false;
    // The walk stops below the screen itself, whose own scale is not tested. A parent at 0.97
    // holds the button back, one at 0.99 lets it through.
    for (const Engine::Transform* t = &button->GetTransform(); t && t != &screen; t = t->Parent())
        if (std::abs(t->LocalScale().x - 1.0f) > 0.02f)
            return false;
    return true;
}

}  // namespace

::Tolvar::Entities::Button* ChestRoomTap(const Engine::Scene& scene) {
    Popups::Chests* chests = Shown<Popups::Chests>(scene);
    if (!chests)
        return nullptr;
    // `chestScale` is tested separately because Ready looks only at transform scales.
    for (Entities::ChestButton* chest : chests->chestButtons)
        if (!chest->IsReceived() && !chest->isForAd && Ready(chest, chests->GetTransform()) &&
            std::abs(chest->chestScale.x - 1.0f) < 0.02f)
            return chest;
    return Ready(chests->leaveButton, chests->GetTransform()) ? chests->leaveButton : nullptr;
}

::Tolvar::Entities::Button* LuckyBoxTap(const Engine::Scene& scene) {
    Screens::LuckyBox* screen = Shown<Screens::LuckyBox>(scene);
    if (!screen)
        return nullptr;
    // The casts give the braced list the single element type that the loop needs; null entries are
    // turned down by Ready.
    for (::Tolvar::Entities::Button* b : {static_cast<::Tolvar::Entities::Button*>(screen->acceptButton),
                                          static_cast<::Tolvar::Entities::Button*>(screen->nextButton),
                                          static_cast<::Tolvar::Entities::Button*>(screen->cancelButton)})
        if (Ready(b, screen->GetTransform()))
            return b;
    return nullptr;
}

}  // namespace Tolvar::Application::Autoplay::Rooms
