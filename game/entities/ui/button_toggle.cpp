/*
 * Keeps a switch's look in step with a setting that lives elsewhere: the derived classes flip and
 * read the global music, sound or vibration state, and no copy is held here. Enabling takes the
 * instant path (SetState), a tap the animated one (ChangeState). Colour changes run as a named
 * tween on the button, knob moves as tweens on the knob, so each can be stopped without the other.
 */
#include "game/entities/ui/button_toggle.h"

#include "engine/tween/ease.h"
#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/services/device/vibration.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void ButtonToggle::OnEnable() {
    Button::OnEnable();
    SetState(GetState());
}

void ButtonToggle::SetState(bool on) {
    if (on)
        SetStateEnabled();
    else
        SetStateDisabled();
}

void ButtonToggle::SetStateEnabled() {
    ChangeToggleColors(enabledColors, true);
    PlaceKnob(toggleOnXPos);
}

void ButtonToggle::SetStateDisabled() {
    ChangeToggleColors(disabledColors, true);
    PlaceKnob(toggleOffXPos);
}

void ButtonToggle::OnClick() {
    Button::OnClick();
    ChangeState();
}

void ButtonToggle::ChangeState() {
    // The flip must come first: GetState below then reads the new setting, which decides the side
    // the knob slides to.
    OnStateChanged();
    if (GetState()) {
        ChangeStateEnabled();
        // Second event of the same tap; ChangeStateEnabled has already raised ToggleSwitchedOn.
        Events::ToggleButtonOn.Call();
    } else {
        ChangeStateDisabled();
        Events::ToggleButtonOff.Call();
    }
}

void ButtonToggle::ChangeStateEnabled() {
    ChangeToggleColors(enabledColors, false);
    SlideKnob(toggleOnXPos);
    Events::ToggleSwitchedOn.Call();
}

void ButtonToggle::ChangeStateDisabled() {
    ChangeToggleColors(disabledColors, false);
    SlideKnob(toggleOffXPos);
    Events::ToggleSwitchedOff.Call();
}

void ButtonToggle::ChangeToggleColors(const ToggleColors& colors, bool isInstantly) {
    StopTween(changeColorsSequenceKey, false);
    // Copied because the delayed callback runs after this call has returned, when the caller's
    // reference may no longer be valid.
    const ToggleColors c = colors;
    auto apply = [this, c] {
        if (action)
            action->SetColor(c.toggleColor);
        if (textOn)
            textOn->SetColor(c.textOnColor);
        if (textOff)
            textOff->SetColor(c.textOffColor);
    };
    if (isInstantly) {
        // A pause of nothing still waits for the next tween step; the state shows at once.
        apply();
        return;
    }
    // The colours do not blend: they switch in one step after 0.3 s, the time the knob takes to
    // slide across.
    Delay(changeStateTime, apply);
    Name(changeColorsSequenceKey);
    Sequence();
}

// The knob sits on the switch's middle line: its place is its anchored position there.
void ButtonToggle::PlaceKnob(float x) {
    if (!action)
        return;
    // A slide still running would pull the knob away from the place set next.
    action->StopTweens(true, false);
    action->SetPosition(x, 0, 0);
    action->SetScale(1.0f);
}

void ButtonToggle::SlideKnob(float x) {
    if (!action)
        return;
    action->StopTweens(true, false);
    ::Tolvar::Entities::Node* knob = action;
    // Starts from where the knob is now, so a second tap in mid-slide turns it round without a
    // jump: caught at x = 20, it goes from 20 to -60 in the full 0.3 s.
    knob->Value(changeStateTime, knob->GetPositionX(), x, [knob](float v) { knob->SetPositionX(v); })
        .SetEase(Engine::Ease::InOutExpo);
    knob->Sequence();
}

void ButtonToggleMusic::OnStateChanged() {
    ::Tolvar::Music::ToggleState();
}

bool ButtonToggleMusic::GetState() {
    return ::Tolvar::Music::GetState() == ::Tolvar::Music::State::Enabled;
}

void ButtonToggleSound::OnStateChanged() {
    ::Tolvar::Sound::ToggleState();
}

bool ButtonToggleSound::GetState() {
    return ::Tolvar::Sound::GetState() == ::Tolvar::Sound::State::Enabled;
}

void ButtonToggleVibration::OnStateChanged() {
    ::Tolvar::Vibration::ToggleState();
}

bool ButtonToggleVibration::GetState() {
    return ::Tolvar::Vibration::GetState() == ::Tolvar::Vibration::State::Enabled;
}

}  // namespace Tolvar::Application::Entities
