/*
 * Drives the rating popup's stars and close button. A star's sprite changes by choice
 * (SetButtonActivation) or briefly by the hand's spine event, which reaches it only while
 * subscribed. The close button starts locked on each enable, until SetButtonActivation(true) is
 * called.
 */
#include "game/entities/ui/rate_buttons.h"

#include "framework/events/events.h"

namespace Tolvar::Application::Entities {

void RateStarButton::OnEnable() {
    ExtendedButton::OnEnable();
    // The base may have just set the scale to 0; a star does not call AnimateShow here, so it must
    // be visible at once.
    SetScale(1.0f);
    isActive = false;
    ::Tolvar::Entities::Node::SetSprite(inactiveSprite);
}

void RateStarButton::Subscribe() {
    ExtendedButton::Subscribe();
    ::Tolvar::Events::SpineEvent += {this, &RateStarButton::OnSpineEvent};
}

void RateStarButton::Unsubscribe() {
    ExtendedButton::Unsubscribe();
    ::Tolvar::Events::SpineEvent -= {this, &RateStarButton::OnSpineEvent};
}

void RateStarButton::SetButtonActivation(bool active) {
    isActive = active;
    ::Tolvar::Entities::Node::SetSprite(active ? activeSprite : inactiveSprite);
}

// Every star answers every press of the hand: the row flashes together.
void RateStarButton::OnSpineEvent(const std::string& name) {
    if (name != pressSpineEventName || !Object().ActiveInHierarchy())
        return;
    ::Tolvar::Entities::Node::SetSprite(activeSprite);
    Delay(flashTime, [this] { ::Tolvar::Entities::Node::SetSprite(inactiveSprite); });
    Sequence();
}

void RateStarButton::OnDown() {
    ExtendedButton::OnDown();
    // Drops a pending end of a flash, which would otherwise put the inactive sprite back over a
    // star lit by this press.
    StopTweens(true, false);
}

void RateCloseButton::OnEnable() {
    ExtendedButton::OnEnable();
    AnimateShow();
    SetButtonActivation(false);
}

void RateCloseButton::SetButtonActivation(bool active) {
    SetInteractions(active);
    if (!background)
        return;
    // Only the background shrinks, so this does not disturb the show animation, which scales the
    // button itself.
    background->SetScale(active ? 1.0f : 0.9f);
    background->SetColor(active ? activeColor : inactiveColor);
}

}  // namespace Tolvar::Application::Entities
