/*
 * Measures an attempt along the track and decides from it when the level is won or lost. Each new
 * block adds the lengths behind it to a running sum, the frame update adds the distance on the
 * current block, and the total is set against the level's length. A scenario moves the zero point
 * of both. The frame update also turns a finished attempt into the next state, including one
 * failed earlier by another handler, so failing a level only sets flags and raises events.
 */
#include "game/managers/levels_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/managers/storage_manager.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/services/publisher/publisher.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/generation/level_data.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/data_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using ::Tolvar::Managers::StorageManager;
namespace Keys = ::Tolvar::Managers::StorageKeys;

void LevelsManager::Initialize() {
    once.Run([] {
        Events::ApplicationLoaded += &Load;
        Events::PreReset += &OnPreReset;
        Events::Reset += &OnReset;
        Events::GameState += &OnGameState;
        Events::FinishState += &OnFinishState;
        Events::Update += &OnUpdate;
        Events::PlayerChangedCurrentBlock += &OnPlayerChangedCurrentBlock;
        Events::ScenarioAccepted += &OnScenarioAccepted;
        SubscribeAttempt();
    });
}

void LevelsManager::Load() {
    currentSavedLevelIndex = StorageManager::GetInt(Keys::level);
}

void LevelsManager::Save() {
    StorageManager::SetInt(levelStorageKey, currentSavedLevelIndex);
    StorageManager::Save();
}

namespace {
const PoolableBlock* EnclosingBlock(const Generation::BlockInfo& info) {
    return info.Object().GetComponentInParent<PoolableBlock>(true);
}
}  // namespace

float LevelsManager::GetBlockLength(const Generation::BlockInfo& blockInfo) {
    const PoolableBlock* block = EnclosingBlock(blockInfo);
    return block ? block->size.w : 0.0f;
}

Engine::Vector3 LevelsManager::GetBlockEndPoint(const Generation::BlockInfo& blockInfo) {
    if (const auto* rotary = dynamic_cast<const Generation::RotaryBlockInfo*>(&blockInfo);
        rotary && rotary->endPosition)
        return rotary->endPosition->Position();
    // Without an enclosing block the marker's own position stands in, and GetBlockLength gives 0
    // for the same marker, which keeps the progress update idle.
    const PoolableBlock* block = EnclosingBlock(blockInfo);
    if (!block)
        return blockInfo.GetTransform().Position();
    const Engine::Transform& t = block->GetTransform();
    return t.Position() + t.Forward() * block->size.w;
}

float LevelsManager::GetLevelLength() {
    const Generation::LevelData* level = DataManager::GetCurrentLevelData();
    // After a scenario begins this is only the part still ahead of it, to match a progress that
    // restarts near 0.
    return (level ? level->GetDistance() : 0.0f) - passedProgressBeforeScenario;
}

float LevelsManager::GetLevelProgress() {
    if (!PlayerManager::GetTrackRider())
        return 0;
    const float length = GetLevelLength();
    const float progress = GetLevelLengthProgress();
    const float margin = ScenariosManager::currentScenarioType == ScenarioType::Monster
                             ? progressDifferenceOnMonsterTruck
                             : progressDifferenceOnFinish;
    // The margin snaps the result to 1, as the car need not reach the exact end: with 200 m of
    // level and 198 m covered, 2 is below 3 and the level counts as finished. At 150 m it gives
    // 0.75.
    if (length - progress < margin)
        return 1;
    return length > 0 ? progress / length : 0;
}

void LevelsManager::PerformLevelSucceed() {
    isCurrentLevelSucceed = true;
    isPreviousLevelSucceed = true;
    isCurrentLevelFinished = true;
    // The saved number moves on before the events, but they carry currentLevelIndex, which still
    // names the level just played until the next pre-reset.
    currentSavedLevelIndex += 1;
    Save();
    Events::LevelSucceed.Call(currentLevelIndex, CargoManager::GetStarsAmount());
    Events::LevelFinished.Call(currentLevelIndex);
}

// The saved number is left alone, so the next reset plays the same level again.
void LevelsManager::PerformLevelFailed() {
    isCurrentLevelSucceed = false;
    isPreviousLevelSucceed = false;
    isCurrentLevelFinished = true;
    Events::LevelFailed.Call(currentLevelIndex, 0);
    Events::LevelFinished.Call(currentLevelIndex);
}

void LevelsManager::OnPreReset() {
    currentLevelIndex = currentSavedLevelIndex;
    isCurrentLevelStarted = false;
    isCurrentLevelFinished = false;
    isCurrentLevelSucceed = false;
}

void LevelsManager::OnReset() {
    passedProgressBeforeScenario = 0;
    // A revived attempt keeps its block and distance, so the car goes on from where it failed.
    if (ReviveManager::isCurrentLevelRevived)
        return;
    passedProgress = 0;
    progressOnCurrentBlock = 0;
    currentBlockLength = 0;
    // Below every real index, so that block 0 counts as new when the car first touches it.
    currentBlockIndex = -1;
}

void LevelsManager::OnGameState() {
    // Coming back to Game within one attempt must not announce the level again; OnPreReset clears
    // the flag.
    if (isCurrentLevelStarted)
        return;
    isCurrentLevelStarted = true;
    Events::LevelStarted.Call(currentLevelIndex);
}

void LevelsManager::OnFinishState() {
    Save();
}

void LevelsManager::UpdateProgressOnCurrentBlock() {
    const TrackRider* car = PlayerManager::GetTrackRider();
    if (!car || currentBlockLength <= 0)
        return;
    const Engine::Vector3 at = car->GetCarPosition();
    const float d = Engine::Vector3::Distance(at, blockEndPoint);
    // This equals the block length minus the straight-line distance to its end: 5 m before the end
    // of a 20 m block gives 15. It turns negative when the car is further from the end than the
    // block is long.
    progressOnCurrentBlock = currentBlockLength * (1 - d / currentBlockLength);
    // Flown past the end point off a kicker, the car lands beyond it: that is no way back.
    if (Engine::Vector3::Dot(at - blockEndPoint, blockEndDirection) > 0)
        progressOnCurrentBlock = currentBlockLength;
}

void LevelsManager::OnUpdate() {
    if (StatesManager::currentState != StatesManager::State::Game)
        return;
    // Must come before the finish test below, which would otherwise judge the car by last frame's
    // position.
    UpdateProgressOnCurrentBlock();
    // All cargo lost fails the attempt; a crash within reach of the end still counts as a success.
    // An attempt already failed (a crash this frame) is not failed a second time.
    if (CargoManager::GetPlayerCargoProgress() <= 0) {
        if (!isCurrentLevelFinished)
            PerformLevelFailed();
    } else if (IsLevelFinished()) {
        PerformLevelSucceed();
    }
    if (!isCurrentLevelFinished)
        return;
    // Reached for an attempt ended just now or before this update, such as by a crash; leaving
    // Game here stops the result from being handled again next frame.
    const bool revive = !isCurrentLevelSucceed && ReviveManager::IsAvailable();
    StatesManager::ChangeState(revive ? StatesManager::State::Revive : StatesManager::State::Finish);
    if (isCurrentLevelSucceed)
        ShowRatePopup();
}

bool LevelsManager::IsCanShowRatePopup() {
    // PerformLevelSucceed has already advanced the saved number, so a setting of 5 matches after
    // level 4 is won.
    return currentSavedLevelIndex == SettingsManager::settings().showRatePopupLevel;
}

void LevelsManager::ShowRatePopup() {
    if (IsCanShowRatePopup())
        Publisher::EnableAggressivePromotion();
}

void LevelsManager::OnPlayerChangedCurrentBlock() {
    const TrackRider* car = PlayerManager::GetTrackRider();
    const Generation::BlockInfo* block = car ? car->GetCurrentGroundElement() : nullptr;
    // Only a higher index counts, so rolling back onto an earlier block, or touching the same one
    // again, adds nothing twice.
    if (!block || block->blockIndex <= currentBlockIndex)
        return;
    // The block being left counts in full. Going from block 4 straight to block 7 adds the length
    // of 4 here and those of 5 and 6 in the loop below.
    passedProgress += currentBlockLength;
    // A car that flies over a whole block (a long jump off a kicker) never touches it: its length
    // still counts, or the level could never reach its end.
    if (currentBlockIndex >= 0)
        if (const Generation::LevelData* level = DataManager::GetCurrentLevelData()) {
            const auto& list = level->GetData();
            for (int32_t i = currentBlockIndex + 1; i < block->blockIndex; ++i)
                if (i < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(i)])
                    passedProgress += list[static_cast<size_t>(i)]->size.w;
        }
    currentBlockIndex = block->blockIndex;
    currentBlockLength = GetBlockLength(*block);
    blockEndPoint = GetBlockEndPoint(*block);
    const PoolableBlock* enclosing = EnclosingBlock(*block);
    // With a zero direction the dot product in the progress update is 0, so a turning block is
    // never taken as passed that way.
    blockEndDirection = enclosing && !dynamic_cast<const Generation::RotaryBlockInfo*>(block)
                            ? enclosing->GetTransform().Forward()
                            : Engine::Vector3();
}

// The scenario's part of the track is measured from where it begins: the monster race from the
// end of the current block (the stadium follows it), the bank robbery from the stop itself.
void LevelsManager::OnScenarioAccepted() {
    switch (ScenariosManager::currentScenarioType) {
        case ScenarioType::Monster:
            passedProgressBeforeScenario = passedProgress + currentBlockLength;
            passedProgress = 0;
            progressOnCurrentBlock = 0;
            // A zero length stops the progress update until the next block is reached, and adds
            // nothing to the sum when that happens.
            currentBlockLength = 0;
            break;
        case ScenarioType::Bank:
            passedProgressBeforeScenario = passedProgress + progressOnCurrentBlock;
            // Starts below zero to cancel the part of the block already driven. If the stop is 10
            // m before the end of a 40 m block, this is -30; the next update measures 30 on the
            // block, so the total is 0 at the stop and 10 at the block's end.
            passedProgress =
                -(currentBlockLength -
                  Engine::Vector3::Distance(ScenariosManager::currentScenarioPosition, blockEndPoint));
            progressOnCurrentBlock = 0;
            break;
        default:
            break;
    }
}

}  // namespace Tolvar::Application::Managers
