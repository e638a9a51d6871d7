/*
 * Puts up, runs and takes down the card that offers a revive. State changes and resets drive it
 * from outside: the first Revive state builds the card, and later ones reopen it after finding it
 * among the overlay root's children, not through a stored pointer. While it is open, Update
 * advances the clock and redraws, and the buttons or the countdown lead to Accept or Cancel. The
 * open and waiting flags guard these paths, so a closed card ignores presses and a pending answer
 * holds off the countdown.
 */
#include "game/managers/revive_offer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/entities/button.h"
#include "framework/services/bridge/desktop_overlay.h"
#include "game/events/events.h"
#include "game/managers/revive_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using ::Tolvar::Desktop::Overlay;

void ReviveOffer::Listen() {
    Events::StateChanged += &OnStateChanged;
    Events::Reset += &OnReset;
}

ReviveOffer* ReviveOffer::Find() {
    Engine::SceneObject* layer = Overlay::Root();
    if (!layer)
        return nullptr;
    for (Engine::Transform* child : layer->GetTransform().Children())
        if (auto* offer = child->Object().GetComponent<ReviveOffer>())
            return offer;
    return nullptr;
}

ReviveOffer* ReviveOffer::Showing() {
    ReviveOffer* offer = Find();
    return offer && offer->open ? offer : nullptr;
}

void ReviveOffer::OnStateChanged() {
    const bool revive = StatesManager::currentState == StatesManager::State::Revive;
    ReviveOffer* offer = Find();
    // A further StateChanged while the state is still Revive leaves an open card alone, since Open
    // would set elapsed back to 0 and restart the countdown.
    if (revive && !(offer && offer->open)) {
        if (!offer) {
            Engine::SceneObject* layer = Overlay::Root();
            if (!layer)
                return;
            offer = &Overlay::Stretched(*layer, "revive offer").AddComponent<ReviveOffer>();
            // Must run before Open, which uses the texts and buttons stored here without a null
            // check.
            offer->Build();
        }
        offer->Open();
    } else if (!revive && offer) {
        offer->Close();
    }
}

void ReviveOffer::OnReset() {
    if (ReviveOffer* offer = Find())
        offer->Close();
}

void ReviveOffer::Build() {
    Engine::SceneObject& root = Object();
    Engine::Image& backdrop = Overlay::Picture(root, "", false);
    backdrop.color = Engine::Color{0.05f, 0.06f, 0.1f, 0.5f};
    backdrop.raycastTarget = true;  // nothing under the offer can be pressed
    Engine::SceneObject& panel = Overlay::Element(root, "panel", {0.5f, 0.5f}, {0, 0}, {900, 900});
    Overlay::Picture(panel, "Panel", true);
    heading = &Overlay::Label(Overlay::Element(panel, "heading", {0.5f, 1}, {0, -90}, {820, 120}), 60);
    timer = &Overlay::Label(Overlay::Element(panel, "timer", {0.5f, 0.5f}, {0, 150}, {820, 140}), 96);
    accept = &Overlay::MakeButton(panel, acceptName, "ButtonGreen", "Revive", {0.5f, 0}, {0, 330}, {560, 150},
                                  [this] { Accept(); });
    cancel = &Overlay::MakeButton(panel, cancelName, "ButtonGrey", "No thanks", {0.5f, 0}, {0, 120},
                                  {420, 110}, [this] { Cancel(); });
}

void ReviveOffer::Open() {
    open = true;
    waiting = false;
    elapsed = 0;
    // Read once per opening, so the heading, the timer and the automatic cancel agree for as long
    // as the card is up.
    free = ReviveManager::IsFreeReviveAvailable();
    heading->SetText(free ? "Revive for free" : "Revive: watch an advert");
    accept->interactable = true;
    GetTransform().SetAsLastSibling();
    Object().SetActive(true);
    Refresh();
}

void ReviveOffer::Close() {
    open = false;
    waiting = false;
    Object().SetActive(false);
}

void ReviveOffer::Refresh() {
    cancel->interactable = !waiting && elapsed >= cancelDelay;
    cancel->Object().SetActive(elapsed >= cancelDelay);
    accept->interactable = !waiting;
    // Rounding up means 0 shows only when time has run out: at 0.5 s elapsed 8.5 s are left and it
    // reads 9, at 8.2 s it reads 1. The clamp keeps a late frame from showing a negative number.
    const float left = std::max(countdownSeconds - elapsed, 0.0f);
    timer->SetText(free ? std::string() : std::to_string(static_cast<int>(std::ceil(left))));
}

void ReviveOffer::Update() {
    if (!open)
        return;
    // The clock stands still while an answer is pending: an advert taken at 4 s and refused
    // resumes the countdown from 4 s.
    if (!waiting)
        elapsed += Engine::Time::UnscaledDeltaTime();
    Refresh();
    // A free offer has no deadline; it stays until it is answered, the state changes or a reset
    // comes.
    if (!free && !waiting && elapsed >= countdownSeconds)
        Cancel();
}

void ReviveOffer::Accept() {
    if (!open || waiting)
        return;
    // Set before Take, because the callback clears it and would otherwise be overruled if the
    // answer came during the call.
    waiting = true;
    Refresh();
    ReviveManager::Take([this](bool revived) {
        waiting = false;
        if (revived)
            Close();
        else
            Refresh();  // refused or not watched: the offer stays
    });
}

void ReviveOffer::Cancel() {
    if (!open)
        return;
    // Closed before the event is raised, so a handler that asks for a showing offer gets none and
    // a repeated Cancel returns early.
    Close();
    Events::RequestCustomReset.Call();
}

}  // namespace Tolvar::Application::Managers
