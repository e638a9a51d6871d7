// The simulated player's answers to what the game offers it: the revive screen's buttons once
// they have appeared, and a dialog (the publisher's rate prompt) refused by its last button —
// pressed like any other button, down on one frame and up on the next.
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
#include "framework/services/bridge/desktop_dialog.h"
#include "game/autoplay/autoplay.h"
#include "game/screens/screen_finder.h"

namespace Tolvar::Application::Autoplay {

// The revive offer: its buttons, as they show on the screen.
void Player::AnswerRevive() {
    const Screens::Found& found = Screens::Find(scene);
    ::Tolvar::Entities::Button* accept = found.reviveAccept;
    ::Tolvar::Entities::Button* cancel = found.reviveCancel;
    if (!acceptTried && revivesTaken < revivesToTake) {
        if (Screens::IsReadyToTap(accept)) {
            acceptTried = true;
            reviveAnswer = "accepted";
            ++revivesTaken;
            Tap(*accept);
        }
        return;
    }
    if (Screens::IsReadyToTap(cancel)) {
        if (reviveAnswer == "accepted")
            --revivesTaken;  // the offer stayed: it could not be taken
        reviveAnswer = "declined";
        Tap(*cancel);
    }
}

bool Player::AnswerDialog() {
    if (!::Tolvar::Desktop::Dialog::IsShowing())
        return false;
    if (holding) {
        Press(false);
        return true;
    }
    ::Tolvar::Entities::Button* later = ::Tolvar::Desktop::Dialog::ButtonOf(1);
    if (!later)
        later = ::Tolvar::Desktop::Dialog::ButtonOf(0);
    if (later && later->IsInteractable())
        Tap(*later);
    return true;
}

void Player::Tap(const ::Tolvar::Entities::Button& button) {
    tapAt = Screens::ScreenCentre(button);
    Engine::Input::FeedPointerDown(tapAt);
    taps.push_back(button.Object().Name());
    tapFrames = 1;
}

}  // namespace Tolvar::Application::Autoplay
