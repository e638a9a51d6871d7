#pragma once
// The upgrade levels of one car: four groups (wheels, bumpers, glasses, tube), each at a level
// from 0 to its element count - 1, stored under "wheels" / "bumper" / "glass" / "tube" followed
// by the car index in decimal. The levels give the store's price, speed and clutch figures.
//
// A stored level outside its group (a corrupt or older store) is read as the nearest valid level
// and logged; the stored value is only rewritten by the next Save(), so reading loses nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/settings/car_skin_settings.h"

namespace Tolvar::Application {

enum class UpgradeType : int32_t { Wheels = 0, Bumpers = 1, Glasses = 2, Tube = 3 };

class SkinUpgrades {
public:
    using UpgradeType = Application::UpgradeType;
    using SkinElement = Settings::CarSkinSettings::SkinElement;

    static constexpr const char* wheelsStoragePrefix = "wheels";
    static constexpr const char* bumperStoragePrefix = "bumper";
    static constexpr const char* glassStoragePrefix = "glass";
    static constexpr const char* tubeStoragePrefix = "tube";
    static constexpr std::array<UpgradeType, 4> types{UpgradeType::Wheels, UpgradeType::Bumpers,
                                                      UpgradeType::Glasses, UpgradeType::Tube};
    static constexpr int32_t priceStep = 200;
    static constexpr int32_t priceBase = 100;

    // Levels in the order Wheels, Bumpers, Glasses, Tube (index = the type's number).
    std::array<int32_t, 4> upgradeIndexes{0, 0, 0, 0};
    const Settings::CarSkinSettings* settings = nullptr;
    int32_t carIndex = -1;

    // Car -1, every level 0, no settings.
    SkinUpgrades() = default;
    // Loads the four levels of car `carIndex` from the store.
    SkinUpgrades(const Settings::CarSkinSettings* settings, int32_t carIndex);

    // Writes the four keys (the caller's store save makes them durable).
    void Save() const;

    int32_t GetLevel(UpgradeType type) const { return upgradeIndexes[static_cast<size_t>(type)]; }
    // The group's element count (0 without settings).
    int32_t GetGroupSize(UpgradeType type) const;
    bool IsGroupFullUpgraded(UpgradeType type) const;
    bool IsFullUpgraded() const;
    int32_t GetTotalUpgradesCount() const;
    int32_t GetPrice() const { return GetTotalUpgradesCount() * priceStep + priceBase; }
    float GetSpeed() const;
    float GetClutch() const;
    // The car's acceleration factor: the speed figure over the start speed (1 without settings).
    float GetSpeedFactor() const;
    std::string GetName() const;
    int32_t GetWheelIndex() const { return GetLevel(UpgradeType::Wheels); }
    int32_t GetBumperIndex() const { return GetLevel(UpgradeType::Bumpers); }
    int32_t GetGlassIndex() const { return GetLevel(UpgradeType::Glasses); }
    int32_t GetTubeIndex() const { return GetLevel(UpgradeType::Tube); }
    // Wheels -> wheels, Bumpers -> bumpersFront, Glasses -> leftGlasses, Tube -> tubes; nullptr
    // without settings or for another value.
    const std::vector<SkinElement>* GetSkinElementsOfGroup(UpgradeType type) const;

    // One step on a uniformly random group among the lowest of those not full; raises
    // StoreCarUpgraded(carIndex, type) and saves. Returns the group, or nothing when all are full.
    bool Upgrade(UpgradeType* upgraded = nullptr);

    static std::string StorageKey(const char* prefix, int32_t carIndex);
    static const char* StoragePrefix(UpgradeType type);
};

}  // namespace Tolvar::Application
