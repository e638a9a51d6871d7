/*
 * Drops a reward box when the cargo is unloaded and pays out coins when it is opened. The unload
 * handler checks the level, builds the box's block from pooled data and switches the state; Open
 * later draws the amount, credits it and advances the stored count that sets the next box's range.
 * The block, the box inside it and the level's reward are static state that lives until the next
 * Reset. The spawn point is set from outside and is left as it is by that reset.
 */
#include "game/managers/lucky_box_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/managers/storage_manager.h"
#include "framework/serialization/poolable_block.h"
#include "game/entities/chests/lucky_box.h"
#include "game/events/events.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/data_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using ::Tolvar::Managers::StorageManager;

void LuckyBoxManager::Initialize() {
    once.Run([] { Subscribe(); });
}

void LuckyBoxManager::Subscribe() {
    Events::CargoUnloadFinished += &OnCargoUnloadFinished;
    Events::Reset += &OnReset;
}

bool LuckyBoxManager::IsLuckyBoxEnabled() {
    return SettingsManager::settings().isLuckyBoxEnabled;
}

bool LuckyBoxManager::IsCurrentLevelHasLuckyBox() {
    // A frequency of 0 or less means no level has a box, and returning here also keeps the modulo
    // below from dividing by zero. With a frequency of 3, the indexes 0, 3 and 6 pass that test.
    const int32_t frequency = SettingsManager::settings().luckyBoxFrequency;
    if (frequency <= 0)
        return false;
    return LevelsManager::currentLevelIndex % frequency == 0 && !LevelsManager::IsTutorialLevel() &&
           !ChestRewardsManager::IsProgressAccumulated() && IsLuckyBoxEnabled();
}

void LuckyBoxManager::OnCargoUnloadFinished() {
    if (!IsCurrentLevelHasLuckyBox())
        return;
    SpawnLuckyBox();
    StatesManager::ChangeState(StatesManager::State::LuckyBox);
}

void LuckyBoxManager::SpawnLuckyBox() {
    const SerializedBlockData* data = DataManager::GetLuckyBoxData();
    if (!data || !luckyBoxSpawnPoint) {
        // A finish block without its spawn point still goes on to the lucky box screen, whose
        // refusal resets; the box is only not shown.
        Engine::Log::Error("LuckyBoxManager: no ",
                           data ? "spawn point in the finish block" : "lucky box data",
                           "; the box is not dropped");
        return;
    }
    const Engine::Transform& at = luckyBoxSpawnPoint->GetTransform();
    luckyBoxPoolableBlock = PoolableBlock::Create(at.Position(), *data);
    luckyBoxPoolableBlock->GetTransform().SetRotation(at.Rotation());
    Engine::SceneObject* root = luckyBoxPoolableBlock->Root();
    // The pointer stays null when the block has no root or no such component, so Open and
    // GetLuckyBoxPosition test it before use.
    luckyBox = root ? root->GetComponentInChildren<Entities::LuckyBox>(true) : nullptr;
}

// The box belongs to the block, so both pointers are dropped together; a kept luckyBox would
// outlive its block.
void LuckyBoxManager::OnReset() {
    if (luckyBoxPoolableBlock)
        luckyBoxPoolableBlock->Destroy();
    luckyBoxPoolableBlock = nullptr;
    luckyBox = nullptr;
    currentLevelCurrencyReward = 0;
}

void LuckyBoxManager::CalculateMinMaxCurrency(int32_t receivedBox, int32_t& min, int32_t& max) {
    const Settings::Application& s = SettingsManager::settings();
    const int32_t start = s.luckyBoxCurrencyStart, progression = s.luckyBoxCurrencyProgression;
    // The closed form of the recurrence min(n) = max(n − 1), max(n) = max(n − 1) + P·(n + 1).
    const int64_t n = receivedBox < 0 ? 0 : receivedBox;
    // The int64_t n makes the product and the sum 64-bit, and they are narrowed at the end. With a
    // start of 100 and a progression of 10, count 0 gives 100 to 110, count 1 gives 110 to 130 and
    // count 2 gives 130 to 160: each range begins where the last one ended.
    min = static_cast<int32_t>(start + progression * (n * (n + 1) / 2));
    max = static_cast<int32_t>(start + progression * ((n + 1) * (n + 2) / 2));
}

int32_t LuckyBoxManager::GetReceivedBoxesCount() {
    return StorageManager::GetInt(::Tolvar::Managers::StorageKeys::luckyBoxReceivedBoxes);
}

int32_t LuckyBoxManager::GetNextCurrencyAmount() {
    int32_t min = 0, max = 0;
    CalculateMinMaxCurrency(GetReceivedBoxesCount(), min, max);
    const int32_t r = Engine::Random::Range(min, max + 1);
    // Integer division drops the remainder: with a step of 5, a draw of 127 becomes 5 * 25 = 125.
    const int32_t step = SettingsManager::settings().luckyBoxCurrencyRandomStep;
    // A step of 0 would divide by zero: the drawn amount stands as it is.
    return step > 0 ? step * (r / step) : r;
}

// The reward does not depend on the box being shown: with a null luckyBox just the opening is
// skipped.
void LuckyBoxManager::Open() {
    if (luckyBox)
        luckyBox->Open();
    // The amount is drawn before the count goes up, because the range comes from the boxes
    // received so far. It is kept in the static so that LuckyBoxOpened handlers can read it.
    currentLevelCurrencyReward = GetNextCurrencyAmount();
    CurrencyManager::AddWithoutEvents(currentLevelCurrencyReward);
    StorageManager::SetInt(receivedBoxesStorageKey, GetReceivedBoxesCount() + 1);
    StorageManager::Save();
    Events::LuckyBoxOpened.Call();
}

Engine::Vector3 LuckyBoxManager::GetLuckyBoxPosition() {
    return luckyBox ? luckyBox->GetTransform().Position() : Engine::Vector3{};
}

Engine::Transform* LuckyBoxManager::GetLuckyBoxSpawnTransfrom() {
    return luckyBoxSpawnPoint ? &luckyBoxSpawnPoint->GetTransform() : nullptr;
}

}  // namespace Tolvar::Application::Managers
