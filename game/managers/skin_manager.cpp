/*
 * Keeps the player's car collection: the cars owned, the one driven, the next to unlock and the 0
 * to 100 progress towards it. Load rebuilds this from storage and repairs values that do not fit
 * the collection. A won level adds progress; reaching 100 raises an event and lets ClaimNewCar
 * unlock the next car, and the following PreReset returns full progress to zero. The checks on
 * indexes depend on the number of cars, so the car data has to be loaded first.
 */
#include "game/managers/skin_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "framework/events/events.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/yaml.h"
#include "framework/managers/storage_manager.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/data_manager.h"
#include "game/managers/factory_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"

namespace Tolvar::Application::Managers {

using ::Tolvar::Managers::StorageManager;
namespace Keys = ::Tolvar::Managers::StorageKeys;

void SkinManager::Initialize() {
    once.Run([] {
        // Comes first because Load takes the number of cars from DataManager::carSkinSettings.
        DataManager::Initialize();
        // The factory's board shows this progress.
        FactoryManager::skinProgress = &GetCurrentProgress;
        FactoryManager::allSkinsUnlocked = &IsAllSkinsUnlocked;
        Subscribe();
        skinUpgrades.clear();
        Load();
    });
}

void SkinManager::Subscribe() {
    ::Tolvar::Events::PreReset += &OnPreReset;
    ::Tolvar::Events::LevelSucceed += &OnLevelSucceed;
    Events::StoreCarSelected += &OnStoreCarSelected;
}

// Reads the text as YAML and, if that fails, picks out its digits, so a damaged list such as "[0,
// 2, x7" still yields 0, 2 and 7. The problem text is set only on that failure and the pointer may
// be null; Load takes an empty problem to mean a clean read.
std::vector<int32_t> SkinManager::ParseUnlocked(std::string_view text, std::string* problem) {
    try {
        return Yaml::Deserialize<std::vector<int32_t>>(text, unlockedCarIndexesKeyName);
    } catch (const DataError& error) {
        if (problem)
            *problem = error.what();
    }
    // Salvage: every whole number in the text, in order.
    std::vector<int32_t> found;
    std::string digits;
    auto flush = [&] {
        // At most nine digits are accepted, and 999999999 fits an int32_t, so stoi cannot
        // overflow; a longer run is dropped whole. A minus sign only separates, so "-3" gives 3.
        if (!digits.empty() && digits.size() < 10)
            found.push_back(std::stoi(digits));
        digits.clear();
    };
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
        else
            flush();
    }
    // A number at the very end of the text has no character after it to trigger the flush.
    flush();
    return found;
}

void SkinManager::Load() {
    const auto& settings = DataManager::carSkinSettings;
    const int32_t count = static_cast<int32_t>(settings.size());
    skinUpgrades.clear();
    skinUpgrades.reserve(settings.size());
    for (int32_t i = 0; i < count; ++i) skinUpgrades.emplace_back(settings[static_cast<size_t>(i)], i);

    const int32_t storedProgress = StorageManager::GetInt(Keys::currentProgress);
    // Brings stored values into range, so 130 becomes 100 and -5 becomes 0. OnPreReset relies on
    // this, as it tests for exactly maxProgress.
    currentProgress = std::clamp(storedProgress, 0, maxProgress);
    if (currentProgress != storedProgress)
        Engine::Log::Warning("Stored \"", currentProgressKeyName, "\" = ", storedProgress,
                             " is outside 0..100; read as ", currentProgress);

    const std::string text = StorageManager::GetString(Keys::unlockedCarIndexes);
    std::string problem;
    const std::vector<int32_t> stored = ParseUnlocked(text, &problem);
    if (!problem.empty())
        Engine::Log::Error("Stored \"", unlockedCarIndexesKeyName, "\" is not a YAML list of ints (", problem,
                           "); the owned cars are the numbers found in it");
    unlockedCarIndexes.clear();
    for (int32_t index : stored) {
        // With no car data there is no range to check against, so saved indexes are kept rather
        // than thrown away.
        const bool known = count == 0 || (index >= 0 && index < count);
        // Repeats and unknown cars must stay out because IsAllSkinsUnlocked only compares sizes:
        // in a collection of three, a list of 0, 1, 1 would pass for complete.
        if (!known || std::find(unlockedCarIndexes.begin(), unlockedCarIndexes.end(), index) !=
                          unlockedCarIndexes.end()) {
            Engine::Log::Warning("Stored \"", unlockedCarIndexesKeyName, "\" names car ", index,
                                 known ? " twice" : " outside the collection", "; skipped");
            continue;
        }
        unlockedCarIndexes.push_back(index);
    }
    // The repair of the driven car below takes front() of this list, which must not be empty.
    if (unlockedCarIndexes.empty())
        unlockedCarIndexes = openedCarsIndexesByDefault;

    currentCarDataIndex = StorageManager::GetInt(Keys::currentCarDataIndex);
    // Needs the finished owned list, so it has to stay below the loop that fills it.
    if (count > 0 && !IsUnlocked(currentCarDataIndex)) {
        Engine::Log::Warning("Stored \"", currentCarDataIndexKeyName, "\" = ", currentCarDataIndex,
                             " is not an owned car; driving car ", unlockedCarIndexes.front());
        currentCarDataIndex = unlockedCarIndexes.front();
    }
    nextUnlockCarIndex = StorageManager::GetInt(Keys::lastCarDataIndex);
    // The next car has to exist and not be owned yet. With five cars, 0 and 1 owned and 9 stored,
    // the index is set to 0, then steps past 1 and ends on 2.
    if (count > 0 && !IsAllSkinsUnlocked() &&
        (nextUnlockCarIndex < 0 || nextUnlockCarIndex >= count || IsUnlocked(nextUnlockCarIndex))) {
        if (nextUnlockCarIndex < 0 || nextUnlockCarIndex >= count)
            nextUnlockCarIndex = 0;
        IncreaseNextUnlockCarIndex();
    }
}

void SkinManager::Save() {
    StorageManager::SetInt(currentProgressKeyName, currentProgress);
    StorageManager::SetInt(currentCarDataIndexKeyName, currentCarDataIndex);
    StorageManager::SetInt(nextUnlockCarIndexKeyName, nextUnlockCarIndex);
    StorageManager::SetString(unlockedCarIndexesKeyName, Yaml::Serialize(unlockedCarIndexes));
    StorageManager::Save();
}

bool SkinManager::IsUnlocked(int32_t carIndex) {
    return std::find(unlockedCarIndexes.begin(), unlockedCarIndexes.end(), carIndex) !=
           unlockedCarIndexes.end();
}

bool SkinManager::IsAllSkinsUnlocked() {
    return static_cast<int32_t>(unlockedCarIndexes.size()) >= GetSkinsCount();
}

int32_t SkinManager::ProgressFor(float cargoProgress) {
    // A little below an exact ceiling: 1.0 * 100 / 3 is 33.33.. and gives 34, 0.3 * 100 gives 10.
    return static_cast<int32_t>(std::ceil(static_cast<double>(cargoProgress) * 100.0 / 3.0 - 1e-6));
}

int32_t SkinManager::GetProgressOnCurrentLevel() {
    return ProgressFor(CargoManager::GetPlayerCargoProgress());
}

void SkinManager::AddProgress(int32_t value) {
    // Capped so that full progress is exactly maxProgress: three levels at full cargo give 34, 68,
    // then 102 cut to 100.
    currentProgress = std::min(currentProgress + value, maxProgress);
    if (currentProgress >= maxProgress) {
        // Set before the event is raised, so a handler may already call ClaimNewCar.
        isProgressAccumulated = true;
        Events::SkinProgressAccumulated.Call();
    }
    Save();
}

void SkinManager::ClaimNewCar() {
    if (isProgressAccumulated)
        UnlockNextSkin();
}

void SkinManager::UnlockNextSkin() {
    if (IsAllSkinsUnlocked())
        return;
    // Added before the index moves on: if this was the last car, IncreaseNextUnlockCarIndex sees a
    // full collection and returns at once.
    unlockedCarIndexes.push_back(nextUnlockCarIndex);
    currentCarDataIndex = nextUnlockCarIndex;
    IncreaseNextUnlockCarIndex();
    Save();
}

void SkinManager::IncreaseNextUnlockCarIndex() {
    const int32_t count = GetSkinsCount();
    // Both checks protect the loop below, which would never end with every car owned and would
    // divide by zero with none in the collection.
    if (IsAllSkinsUnlocked() || count == 0)
        return;
    do {
        // Wraps round past the end: with five cars, 0, 1 and 4 owned and the index at 4, it tries
        // 0 and 1 and stops at 2.
        nextUnlockCarIndex = (nextUnlockCarIndex + 1) % count;
    } while (IsUnlocked(nextUnlockCarIndex));
}

SkinUpgrades* SkinManager::GetSkinUpgrades(int32_t index) {
    if (index < 0 || index >= GetSkinsCount())
        return nullptr;
    // Points into the vector, so the pointer must not be kept across Load or ResetForTests, which
    // empty it.
    return &skinUpgrades[static_cast<size_t>(index)];
}

void SkinManager::OnPreReset() {
    isProgressAccumulated = false;
    // Full progress stays at 100 until the next attempt, so the factory's board can still show it
    // after the win.
    if (currentProgress == maxProgress)
        currentProgress = 0;
}

void SkinManager::OnLevelSucceed(int, int) {
    // Tutorial levels and scenarios earn nothing, and with all cars owned there is none left to
    // progress towards.
    if (LevelsManager::IsTutorialLevel() || ScenariosManager::isScenarioRunning || IsAllSkinsUnlocked())
        return;
    AddProgress(GetProgressOnCurrentLevel());
}

void SkinManager::OnStoreCarSelected(int carIndex) {
    currentCarDataIndex = carIndex;
}

// Changes memory only; stored values stay as they are until something calls Save.
void SkinManager::ResetForTests() {
    currentProgress = 0;
    currentCarDataIndex = 0;
    nextUnlockCarIndex = 1;
    unlockedCarIndexes = openedCarsIndexesByDefault;
    isProgressAccumulated = false;
    skinUpgrades.clear();
}

}  // namespace Tolvar::Application::Managers
