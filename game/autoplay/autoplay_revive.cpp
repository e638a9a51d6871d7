// The simulated player's answer to a revive offer: the buttons of the offer on the screen,
// pressed like any other (down on one frame, up on the next).
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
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

void Player::Tap(const ::Tolvar::Entities::Button& button) {
    const Engine::Rect r = Engine::RectTransform::Of(button.Object()).ScreenRect();
    tapAt = Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    Engine::Input::FeedPointerDown(tapAt);
    tapFrames = 1;
}

}  // namespace Tolvar::Application::Autoplay
