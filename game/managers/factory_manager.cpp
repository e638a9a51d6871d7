#include "game/managers/factory_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tweens.h"
#include "game/entities/cargo/finish_factory_progress.h"
#include "game/entities/cargo/finish_tube.h"
#include "game/entities/factory/factory_rollet.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using State = StatesManager::State;

void FactoryManager::Initialize() {
    once.Run([] {
        Events::PreReset += &OnPreReset;
        Events::LevelSucceed += &OnLevelSucceed;
        Events::PlayerFinishedAndStopped += &OnPlayerFinishedAndStopped;
        Events::FirstCargoCollected += &OnFirstCargoCollected;
        Events::CargoCollisionWithTube += &OnCargoCollisionWithTube;
        Events::CargoUnloadFinished += &OnCargoUnloadFinished;
        Events::FinishProgressFinishFilled += &OnFinishProgressFinishFilled;
        Events::ChestRoomState += &OnChestRoomState;
    });
}

float FactoryManager::GetSkinProgress() {
    return skinProgress ? skinProgress() : standInSkinProgress;
}

bool FactoryManager::IsAllSkinsUnlocked() {
    return allSkinsUnlocked && allSkinsUnlocked();
}

void FactoryManager::OnPreReset() {
    // A delivery still queued from the last finish must not run in the new level.
    if (startSequence)
        startSequence.Kill(false);
    // The full value survives until this reset, so the board can still show 100 after the win. The
    // clamp in OnLevelSucceed makes 100 the exact top.
    if (standInSkinProgress >= 100)
        standInSkinProgress = 0;
}

void FactoryManager::OnLevelSucceed(int, int) {
    if (skinProgress || LevelsManager::IsTutorialLevel() || ScenariosManager::isScenarioRunning)
        return;
    // A full load gives ceil(33.3) = 34, half a load ceil(16.7) = 17. Three full wins go 34, 68,
    // then 102 clamped to 100.
    const float share = std::ceil(CargoManager::GetPlayerCargoProgress() * 100.0f / 3.0f);
    standInSkinProgress = std::min(standInSkinProgress + share, 100.0f);
}

void FactoryManager::OnPlayerFinishedAndStopped() {
    if (ScenariosManager::isScenarioRunning || CargoManager::GetStarsAmount() <= 0)
        return;
    startSequence = Engine::Tweens::CreateSequence();
    startSequence.AppendCallback([] {
        MoveCargosToTube();
        FillProgress();
    });
}

void FactoryManager::MoveCargosToTube() {
    const State s = StatesManager::currentState;
    // Only the cargo flight is skipped here; the caller still fills the board.
    if (s == State::Rate || s == State::ChestRoom)
        return;
    if (!tube) {
        // A finish without a tube still delivers: nothing flies, the unloading ends at once.
        CargoManager::isCargoUnloaded = true;
        // Raised after the flag is set, so subscribers already see the cargo as unloaded.
        Events::CargoUnloadFinished.Call();
        return;
    }
    CargoManager::AnimateCargoToTube(*tube);
    tube->StartDustParticles();
}

void FactoryManager::FillProgress() {
    if (!progress)
        return;
    // With the allSkinsUnlocked slot unset this is false, so the board takes the ordinary
    // ChangeProgress path.
    if (IsAllSkinsUnlocked())
        progress->SetProgressFull();
    else
        progress->ChangeProgress();
}

void FactoryManager::OnFirstCargoCollected() {
    if (tube)
        tube->ActivateStars();
}

void FactoryManager::OnCargoCollisionWithTube(float) {
    if (tube)
        tube->AnimateThroat();
}

void FactoryManager::OnCargoUnloadFinished() {
    if (tube)
        tube->StopDustParticles();
}

Engine::Vector3 FactoryManager::GetSpawnCarPosition() {
    return newCarRollet ? newCarRollet->GetCarPosition() : Engine::Vector3{};
}

Engine::Vector3 FactoryManager::GetSpawnCarRotation() {
    return newCarRollet ? newCarRollet->GetCarRotation() : Engine::Vector3{};
}

Engine::Vector3 FactoryManager::GetChestRoomCarPosition() {
    return chestRoomRollet ? chestRoomRollet->GetCarPosition() : Engine::Vector3{};
}

void FactoryManager::OnFinishProgressFinishFilled() {
    // Asks SkinManager directly, not the two slots above.
    if (!SkinManager::IsProgressAccumulated() || SkinManager::IsAllSkinsUnlocked() || !newCarRollet)
        return;
    newCarRollet->ActivateOpenParticles();
    newCarRollet->AnimateOpen();
}

void FactoryManager::OnChestRoomState() {
    if (chestRoomRollet)
        chestRoomRollet->AnimateOpen();
}

}  // namespace Tolvar::Application::Managers
