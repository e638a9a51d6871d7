/*
 * Lets a failed attempt go on from the last block the car stood on, paid for by a stored free
 * revive or a rewarded advert. Block changes keep the spawn position and direction up to date
 * during play. Revive sets its flags and asks for a reset; the pre-reset then tells a revive from
 * a plain restart, and the reset moves the newly created player to the stored spot. PlayerManager
 * must therefore have made that player at the pre-reset.
 */
#include "game/managers/revive_manager.h"

#include <string>

#include "engine/core/quaternion.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/ad_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"

namespace Tolvar::Application::Managers {

using Engine::Vector3;
using ::Tolvar::Managers::StorageManager;
namespace Keys = ::Tolvar::Managers::StorageKeys;

void ReviveManager::Initialize() {
    once.Run([] {
        Events::PreReset += &OnPreReset;
        Events::Reset += &OnReset;
        Events::PlayerChangedCurrentBlock += &OnPlayerChangedCurrentBlock;
    });
}

bool ReviveManager::IsEnabled() {
    return SettingsManager::settings().isReviveEnabled;
}

int32_t ReviveManager::GetRevivesAllowedCount() {
    return SettingsManager::settings().revivesCount;
}

bool ReviveManager::IsAvailable() {
    if (ScenariosManager::isScenarioRunning || LevelsManager::IsTutorialLevel())
        return false;
    const Settings::Application& s = SettingsManager::settings();
    // The count is compared before it is raised: with one revive allowed, index 0 passes and index
    // 1 is refused.
    if (!IsEnabled() || currentIndex >= GetRevivesAllowedCount())
        return false;
    const float progress = LevelsManager::GetLevelProgress();
    return progress >= s.reviveMinLevelProgress && progress <= s.reviveMaxLevelProgress;
}

bool ReviveManager::IsFreeReviveAvailable() {
    return StorageManager::GetBool(Keys::freeRevive);
}

void ReviveManager::MakeFreeReviveUnavailable() {
    StorageManager::SetBool(freeReviveStorageKey, false);
    StorageManager::Save();
}

void ReviveManager::Revive() {
    // All three fields are set before the event, because the reset it leads to reads them in
    // OnPreReset and OnReset.
    isReviveRequested = true;
    isCurrentLevelRevived = true;
    currentIndex += 1;
    Events::RequestCustomReset.Call();
}

void ReviveManager::Take(const std::function<void(bool revived)>& done) {
    if (IsFreeReviveAvailable()) {
        // The free revive is spent and saved before the callback and the reset, so it cannot be
        // taken twice.
        MakeFreeReviveUnavailable();
        if (done)
            done(true);
        Revive();
        return;
    }
    // The callback is captured by copy, since the advert's result may come after Take has returned
    // and the caller's reference is gone.
    Incentivized::Show(std::string(AdManager::incentivizeRevive), [done](bool rewarded) {
        if (done)
            done(rewarded);
        if (rewarded)
            Revive();
    });
}

void ReviveManager::OnPreReset() {
    // After a first revive the count is 1 and this pass leaves it so; a following plain pre-reset
    // sets it back to 0, and the level has all its revives again.
    if (isReviveRequested) {
        isReviveRequested = false;
        return;
    }
    isCurrentLevelRevived = false;
    currentIndex = 0;
}

void ReviveManager::OnReset() {
    if (!isCurrentLevelRevived)
        return;
    if (Entities::Player* player = PlayerManager::GetPlayer()) {
        player->SetTargetDirection(spawnDirection);
        // The previous direction is set too, because OnPlayerChangedCurrentBlock reads it back as
        // the next spawn direction.
        player->SetTargetPreviousDirection(spawnDirection);
    }
    if (Entities::Car* car = PlayerManager::GetPlayerCar()) {
        const float yaw = Vector3::SignedAngle(Vector3::Forward(), spawnDirection, Vector3::Up());
        // Dropped 1.1 m over the block's own height, so a block laid above the ground is met too.
        car->GetTransform().SetPositionAndRotation(
            {spawnPosition.x, spawnPosition.y + spawnHeight, spawnPosition.z},
            Engine::Quaternion::Euler(0, yaw, 0));
    }
}

void ReviveManager::OnPlayerChangedCurrentBlock() {
    const Entities::Car* car = PlayerManager::GetPlayerCar();
    Entities::Player* player = PlayerManager::GetPlayer();
    // A car with no block under it stores nothing, so the last block it stood on remains the spawn
    // point.
    if (!car || !player || !car->currentGroundElement)
        return;
    spawnPosition = car->currentGroundElement->GetTransform().Position();
    spawnDirection = player->GetTargetPreviousDirection();
}

}  // namespace Tolvar::Application::Managers
