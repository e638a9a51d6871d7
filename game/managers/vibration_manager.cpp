/*
 * Maps game and framework events to three strengths of vibration. Link holds the whole mapping,
 * and each handler passes one fixed style to the vibration service.
 */
#include "game/managers/vibration_manager.h"

#include "framework/events/events.h"
#include "framework/services/device/vibration.h"
#include "game/events/events.h"

namespace Tolvar::Application::Managers {

using Style = ::Tolvar::Vibration::Style;

void VibrationManager::Initialize() {
    once.Run([] { Subscribe(); });
}

void VibrationManager::Subscribe() {
    Link(true);
}

// Adds or removes the same set of handlers, so ResetForTests undoes exactly what Subscribe did.
void VibrationManager::Link(bool on) {
    const auto link = [on](auto& event, auto handler) {
        if (on)
            event += handler;
        else
            event -= handler;
    };
    link(::Tolvar::Events::VibrationEnabled, &OnVibrationEnabled);
    link(::Tolvar::Events::ButtonDown, &OnLight);
    link(Events::PlayerCollisionWithSand, &OnLight);
    link(Events::PlayerCollisionWithBoost, &OnLight);
    link(Events::CoinCollected, &OnLight);
    link(Events::CargoCollisionWithTube, &OnCargoCollisionWithTube);
    link(Events::PlayerCrashed, &OnMedium);
    link(Events::PlayerCollisionWithRoad, &OnMedium);
    link(Events::PlayerCollisionWithGround, &OnMedium);
}

void VibrationManager::OnVibrationEnabled() {
    ::Tolvar::Vibration::Vibrate(Style::Heavy);
}

void VibrationManager::OnLight() {
    ::Tolvar::Vibration::Vibrate(Style::Light);
}

void VibrationManager::OnMedium() {
    ::Tolvar::Vibration::Vibrate(Style::Medium);
}

// Exists for its signature: the event passes a pitch, which OnLight cannot take, and the pulse
// does not depend on it.
void VibrationManager::OnCargoCollisionWithTube(float) {
    OnLight();
}

void VibrationManager::ResetForTests() {
    // Removed before the guard is renewed, or the next Initialize would subscribe on top of the
    // old handlers.
    Link(false);
    once = InitOnce{};
}

}  // namespace Tolvar::Application::Managers
