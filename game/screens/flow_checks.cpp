#include "game/screens/flow_checks.h"

#include "game/events/events.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/factory_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/tutorial_manager.h"

namespace Tolvar::Application::Screens::FlowChecks {

// The car collection's progress as the factory's board shows it; a new car is offered only where
// the skin manager keeps that progress (it presents the car and raises the end of its showing).
bool IsNewCarReady() {
    return Managers::FactoryManager::skinProgress && Managers::FactoryManager::GetSkinProgress() >= 100 &&
           !Managers::FactoryManager::IsAllSkinsUnlocked();
}

bool HasLuckyBox() {
    return Managers::LuckyBoxManager::IsCurrentLevelHasLuckyBox();
}

bool IsChestRoomAvailable() {
    return Managers::ChestRewardsManager::IsChestRoomAvaliable();
}

bool IsDuringTutorial() {
    return Managers::TutorialManager::IsDuringTutorial();
}

bool IsCanShowRatePopup() {
    return Managers::LevelsManager::IsCanShowRatePopup();
}

bool HasFactoryBoard() {
    return Managers::FactoryManager::progress != nullptr;
}

bool IsFreeReviveAvailable() {
    return Managers::ReviveManager::IsFreeReviveAvailable();
}

void MakeFreeReviveUnavailable() {
    Managers::ReviveManager::MakeFreeReviveUnavailable();
}

void Revive() {
    Managers::ReviveManager::Revive();
}

void ClaimNewCar() {
    Managers::SkinManager::ClaimNewCar();
}

void SkipSkin() {
    Managers::SkinManager::SkipSkin();
}

}  // namespace Tolvar::Application::Screens::FlowChecks
