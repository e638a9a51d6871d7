// The simulated player's answers to what the game offers it: the revive offer's buttons, and a
// dialog (the rate prompt) refused by its last button — pressed like any other button, down on
// one frame and up on the next.
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
#include "framework/services/bridge/desktop_dialog.h"
#include "game/autoplay/autoplay.h"
#include "game/managers/revive_offer.h"

namespace Tolvar::Application::Autoplay {

// The revive offer: its buttons, as they show on the screen.
void Player::AnswerRevive() {
    Managers::ReviveOffer* offer = Managers::ReviveOffer::Showing();
    if (!offer)
        return;
    ::Tolvar::Entities::Button* accept = offer->AcceptButton();
    ::Tolvar::Entities::Button* cancel = offer->CancelButton();
    if (!acceptTried && revivesTaken < revivesToTake) {
        if (accept && accept->IsInteractable()) {
            acceptTried = true;
            reviveAnswer = "accepted";
            ++revivesTaken;
            Tap(*accept);
        }
        return;
    }
    if (cancel && cancel->Object().ActiveInHierarchy() && cancel->IsInteractable()) {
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
    const Engine::Rect r = Engine::RectTransform::Of(button.Object()).ScreenRect();
    tapAt = Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    Engine::Input::FeedPointerDown(tapAt);
    tapFrames = 1;
}

}  // namespace Tolvar::Application::Autoplay
