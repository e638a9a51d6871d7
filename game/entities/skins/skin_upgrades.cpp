/*
 * Loads a car's four levels, works out its figures from them and raises them one at a time. The
 * constructor clamps each stored level against GetGroupSize; the speed and clutch figures follow
 * the sum of the levels, and Upgrade changes one level, announces it and saves all four. Built
 * without settings, an object has groups of size 0, so its levels load as 0, its groups count as
 * full and Upgrade changes nothing.
 */
#include "game/entities/skins/skin_upgrades.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/managers/storage_manager.h"
#include "game/events/events.h"

namespace Tolvar::Application {

using ::Tolvar::Managers::StorageManager;

std::string SkinUpgrades::StorageKey(const char* prefix, int32_t carIndex) {
    return std::string(prefix) + std::to_string(carIndex);
}

const char* SkinUpgrades::StoragePrefix(UpgradeType type) {
    switch (type) {
        case UpgradeType::Wheels:
            return wheelsStoragePrefix;
        case UpgradeType::Bumpers:
            return bumperStoragePrefix;
        case UpgradeType::Glasses:
            return glassStoragePrefix;
        case UpgradeType::Tube:
            return tubeStoragePrefix;
    }
    return "";
}

SkinUpgrades::SkinUpgrades(const Settings::CarSkinSettings* settings, int32_t carIndex)
    : settings(settings), carIndex(carIndex) {
    for (UpgradeType type : types) {
        const std::string key = StorageKey(StoragePrefix(type), carIndex);
        const int32_t stored = StorageManager::GetInt(key, 0);
        // An empty group gives 0 here, not -1, because std::clamp needs a low bound no higher than
        // its high one. With 4 elements, a stored 7 becomes level 3 and a stored -2 becomes 0.
        const int32_t last = std::max(GetGroupSize(type) - 1, 0);
        const int32_t level = std::clamp(stored, 0, last);
        if (level != stored)
            Engine::Log::Warning("Stored upgrade \"", key, "\" = ", stored, " is outside 0..", last,
                                 "; the car shows level ", level);
        upgradeIndexes[static_cast<size_t>(type)] = level;
    }
}

void SkinUpgrades::Save() const {
    for (UpgradeType type : types)
        StorageManager::SetInt(StorageKey(StoragePrefix(type), carIndex), GetLevel(type));
}

const std::vector<SkinUpgrades::SkinElement>* SkinUpgrades::GetSkinElementsOfGroup(UpgradeType type) const {
    if (!settings)
        return nullptr;
    switch (type) {
        case UpgradeType::Wheels:
            return &settings->wheelElements;
        case UpgradeType::Bumpers:
            return &settings->bumpersFrontElements;
        case UpgradeType::Glasses:
            return &settings->leftGlassElements;
        case UpgradeType::Tube:
            return &settings->tubeElements;
    }
    return nullptr;
}

int32_t SkinUpgrades::GetGroupSize(UpgradeType type) const {
    if (!settings)
        return 0;
    // The stored arrays: their count is known before the meshes are resolved.
    switch (type) {
        case UpgradeType::Wheels:
            return static_cast<int32_t>(settings->wheels.size());
        case UpgradeType::Bumpers:
            return static_cast<int32_t>(settings->bumpersFront.size());
        case UpgradeType::Glasses:
            return static_cast<int32_t>(settings->leftGlasses.size());
        case UpgradeType::Tube:
            return static_cast<int32_t>(settings->tubes.size());
    }
    return 0;
}

bool SkinUpgrades::IsGroupFullUpgraded(UpgradeType type) const {
    // Levels count from 0: with 4 elements, level 3 is full (4 <= 4) and level 2 is not (4 <= 3).
    // An empty group is full at level 0.
    return GetGroupSize(type) <= GetLevel(type) + 1;
}

bool SkinUpgrades::IsFullUpgraded() const {
    return std::all_of(types.begin(), types.end(), [&](UpgradeType t) { return IsGroupFullUpgraded(t); });
}

int32_t SkinUpgrades::GetTotalUpgradesCount() const {
    int32_t total = 0;
    for (int32_t level : upgradeIndexes) total += level;
    return total;
}

float SkinUpgrades::GetSpeed() const {
    // Grows in a straight line with the sum of the levels: start 10, step 0.5 and levels 1, 2, 0,
    // 1 give 10 + 0.5 * 4 = 12.
    return settings ? settings->startSpeed + settings->speedStep * static_cast<float>(GetTotalUpgradesCount())
                    : 0.0f;
}

float SkinUpgrades::GetClutch() const {
    return settings
               ? settings->startClutch + settings->clutchStep * static_cast<float>(GetTotalUpgradesCount())
               : 0.0f;
}

float SkinUpgrades::GetSpeedFactor() const {
    return settings && settings->startSpeed > 0 ? GetSpeed() / settings->startSpeed : 1.0f;
}

std::string SkinUpgrades::GetName() const {
    return settings ? settings->skinName : std::string();
}

bool SkinUpgrades::Upgrade(UpgradeType* upgraded) {
    // Full groups are left out of the minimum. A group with a single element is full at level 0;
    // if it counted, lowest would stay 0 and no open group above 0 could be chosen.
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (UpgradeType type : types)
        if (!IsGroupFullUpgraded(type))
            lowest = std::min(lowest, GetLevel(type));
    std::array<UpgradeType, 4> candidates{};
    int count = 0;
    for (UpgradeType type : types)
        if (!IsGroupFullUpgraded(type) && GetLevel(type) == lowest)
            candidates[static_cast<size_t>(count++)] = type;
    if (count == 0)
        return false;
    const UpgradeType chosen = candidates[static_cast<size_t>(Engine::Random::Range(0, count))];
    ++upgradeIndexes[static_cast<size_t>(chosen)];
    if (upgraded)
        *upgraded = chosen;
    // Called after the level rises and before Save, so a listener run at this point finds the new
    // level here and the old one in the store.
    Events::StoreCarUpgraded.Call(carIndex, chosen);
    Save();
    return true;
}

}  // namespace Tolvar::Application
