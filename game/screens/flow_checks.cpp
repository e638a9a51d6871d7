#include "game/screens/flow_checks.h"

#include "game/events/events.h"

namespace Tolvar::Application::Screens::FlowChecks {

// No car collection progress yet: no new car is ever ready on the finish.
bool IsNewCarReady() {
    return false;
}

// No lucky box yet.
bool HasLuckyBox() {
    return false;
}

// No chest room yet.
bool IsChestRoomAvailable() {
    return false;
}

// No tutorial pause yet.
bool IsDuringTutorial() {
    return false;
}

// No rating level yet.
bool IsCanShowRatePopup() {
    return false;
}

// No finish factory yet: the finish goes on once the car has stopped.
bool HasFactoryBoard() {
    return false;
}

// No revive manager yet: every offer is the advert's, and taking it replays the level from the
// start.
bool IsFreeReviveAvailable() {
    return false;
}

void MakeFreeReviveUnavailable() {}

void Revive() {
    Events::RequestCustomReset.Call();
}

void ClaimNewCar() {}
void SkipSkin() {}

}  // namespace Tolvar::Application::Screens::FlowChecks
