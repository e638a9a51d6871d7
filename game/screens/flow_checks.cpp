#include "game/screens/flow_checks.h"

#include "game/events/events.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/lucky_box_manager.h"

namespace Tolvar::Application::Screens::FlowChecks {

// No car collection progress yet: no new car is ever ready on the finish.
bool IsNewCarReady() {
    return false;
}

bool HasLuckyBox() {
    return Managers::LuckyBoxManager::IsCurrentLevelHasLuckyBox();
}

bool IsChestRoomAvailable() {
    return Managers::ChestRewardsManager::IsChestRoomAvaliable();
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
