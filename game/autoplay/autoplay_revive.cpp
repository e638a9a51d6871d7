// The simulated player's answer to a revive offer: the buttons of the revive screen, pressed
// like any other (down on one frame, up on the next) once they have appeared.
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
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

void Player::Tap(const ::Tolvar::Entities::Button& button) {
    tapAt = Screens::ScreenCentre(button);
    Engine::Input::FeedPointerDown(tapAt);
    taps.push_back(button.Object().Name());
    tapFrames = 1;
}

}  // namespace Tolvar::Application::Autoplay
