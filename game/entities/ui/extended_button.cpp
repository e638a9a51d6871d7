/*
 * Remembers a resting place at Awake and returns to it on every enable and before every shake.
 * Reading and writing go through the PlacedPosition pair, which must choose the same coordinate
 * space, or the button would land elsewhere.
 */
#include "game/entities/ui/extended_button.h"

#include "engine/tween/ease.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

Engine::Vector3 ExtendedButton::PlacedPosition() const {
    return IsInterfaceElement() ? GetPosition() : GetLocalPosition();
}

void ExtendedButton::SetPlacedPosition(Engine::Vector3 position) {
    if (IsInterfaceElement())
        SetPosition(position);
    else
        SetLocalPosition(position);
}

void ExtendedButton::Awake() {
    Button::Awake();
    ResetDefaultPosition();
}

void ExtendedButton::ResetDefaultPosition() {
    defaultPosition = PlacedPosition();
}

void ExtendedButton::OnEnable() {
    Button::OnEnable();
    SetScale(isAutoSetScaleToZero ? 0.0f : 1.0f);
    SetPlacedPosition(defaultPosition);
}

void ExtendedButton::AnimateShow() {
    Scale(0.3f, 1.0f).SetEase(Engine::Ease::OutBack);
    Finish([this] { AnimateIdle(); });
    Sequence();
}

void ExtendedButton::Shake() {
    Events::DeniedPurchase.Call();
    StopTween(shakeTweenName, false);
    // An interrupted shake leaves the button off to one side, and the steps below are relative.
    SetPlacedPosition(defaultPosition);
    // The steps add up to zero (-15 + 30 - 20 + 5), so after 0.4 s the button is back where it
    // started.
    for (const float x : {-15.0f, 30.0f, -20.0f, 5.0f})
        MoveLocalBy(0.1f, x, 0, 0).SetEase(Engine::Ease::InCubic);
    Name(shakeTweenName);
    Sequence();
}

}  // namespace Tolvar::Application::Entities
