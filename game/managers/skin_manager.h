#pragma once
// The user's car collection: which cars are owned, which one is driven, which one the next
// unlock gives, the skin progress towards it (0..100, filled by won levels) and every car's
// upgrade levels (one SkinUpgrades per skin settings asset, index = car index).
//
// Stored under "CurrentProgress", "currentCarDataIndex", "lastCarDataIndex" and
// "unlockedCarIndexes" (the YAML text of a list of ints, in unlock order). Save() writes the four
// and flushes the store; the upgrade keys are written by SkinUpgrades.
//
// A corrupt store is read safely and nothing is rewritten until the next save: an owned list
// that is not a YAML list of ints keeps the integers found in its text (logged as an error);
// indexes outside the collection and repeats are dropped; an empty list owns car 0; a current
// car that is not owned drives the first owned one; a next car that is owned or outside moves on
// to the next one not owned; progress is clamped to 0..100.
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/director/init_once.h"
#include "game/entities/skins/skin_upgrades.h"

namespace Tolvar::Application::Managers {

class SkinManager {
public:
    static constexpr const char* currentProgressKeyName = "CurrentProgress";
    static constexpr const char* currentCarDataIndexKeyName = "currentCarDataIndex";
    static constexpr const char* nextUnlockCarIndexKeyName = "lastCarDataIndex";
    static constexpr const char* unlockedCarIndexesKeyName = "unlockedCarIndexes";
    static constexpr int32_t maxProgress = 100;
    static inline const std::vector<int32_t> openedCarsIndexesByDefault{0};

    static inline int32_t currentProgress = 0;
    static inline int32_t currentCarDataIndex = 0;
    static inline int32_t nextUnlockCarIndex = 1;
    static inline std::vector<int32_t> unlockedCarIndexes{0};
    static inline bool isProgressAccumulated = false;
    static inline std::vector<SkinUpgrades> skinUpgrades;

    // Subscribes, builds one upgrade record per skin settings asset, loads.
    static void Initialize();
    static void Subscribe();
    static void Load();
    // Writes the four keys and flushes the store.
    static void Save();
    static void SaveEditor() { Save(); }

    static int32_t GetSkinsCount() { return static_cast<int32_t>(skinUpgrades.size()); }
    static bool IsAllSkinsUnlocked();
    static bool IsUnlocked(int32_t carIndex);
    // ceil(cargo progress x 100 / 3): three full loads fill the bar.
    static int32_t GetProgressOnCurrentLevel();
    static int32_t ProgressFor(float cargoProgress);
    static void AddProgress(int32_t value);
    static float GetCurrentProgress() { return static_cast<float>(currentProgress); }
    static bool IsProgressAccumulated() { return isProgressAccumulated; }
    static void ClaimNewCar();
    static void UnlockNextSkin();
    static void SkipSkin() { IncreaseNextUnlockCarIndex(); }
    static void IncreaseNextUnlockCarIndex();

    static const std::vector<int32_t>& GetUnlockedCarIndexes() { return unlockedCarIndexes; }
    static int32_t GetCurrentCarDataIndex() { return currentCarDataIndex; }
    static void SetCurrentCarDataIndex(int32_t index) { currentCarDataIndex = index; }
    static int32_t GetNextUnlockCarDataIndex() { return nextUnlockCarIndex; }
    // nullptr for an index outside the collection.
    static SkinUpgrades* GetSkinUpgrades(int32_t index);
    static SkinUpgrades* GetCurrentSkinUpgrades() { return GetSkinUpgrades(currentCarDataIndex); }

    static void OnPreReset();
    static void OnLevelSucceed(int level, int stars);
    static void OnStoreCarSelected(int carIndex);

    // Reads an owned list as stored; `problem` is set when the text was not a YAML list of ints.
    static std::vector<int32_t> ParseUnlocked(std::string_view text, std::string* problem);

    static void ResetForTests();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
