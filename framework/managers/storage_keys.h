#pragma once
// Every key the game persists, listed once: its type, its default and who owns it. Owners read
// through StorageManager with these entries so a default is never written twice.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tolvar::Managers {

enum class StorageType { Int, Float, String, Bool };

// Where the default of an absent key comes from.
enum class StorageDefault {
    Fixed,            // `fixedValue`
    DisabledUnlessOn, // 1 when the framework settings' flag `setting` is false, else 0
    GameSetting,      // the tuning asset's field `setting` (int or bool)
    YamlIntList,      // the YAML text of the list [fixedValue]
};

struct StorageKey {
    std::string_view key;  // for a per-car key, the prefix ("wheels" -> "wheels3")
    StorageType type;
    int32_t fixedValue;
    StorageDefault source = StorageDefault::Fixed;
    std::string_view setting = {};
    bool perCar = false;

    // The key of car n for a per-car entry ("wheels" + n in decimal), else `key`.
    std::string For(int32_t car) const { return std::string(key) + std::to_string(car); }
};

namespace StorageKeys {
// Switches: 0 enabled, 1 disabled.
inline constexpr StorageKey musicState{"states.music", StorageType::Int, 0, StorageDefault::DisabledUnlessOn,
                                       "audio.music.isEnableByDefault"};
inline constexpr StorageKey soundState{"states.sound", StorageType::Int, 0, StorageDefault::DisabledUnlessOn,
                                       "audio.sound.isEnableByDefault"};
inline constexpr StorageKey vibrationState{"states.vibration", StorageType::Int, 0};
inline constexpr StorageKey gyroscopeState{"states.gyroscope", StorageType::Int, 0};
inline constexpr StorageKey adState{"states.ad", StorageType::Int, 0};
inline constexpr StorageKey mediaReview{"media.review", StorageType::Int, 0};
inline constexpr StorageKey currentPipeline{"currentPipeline", StorageType::Int, 2};
inline constexpr StorageKey presentIndex{"present.index", StorageType::Int, 0};
inline constexpr StorageKey presentTime{"present.time", StorageType::Int, 0};
inline constexpr StorageKey rewardsIndex{"rewards.index", StorageType::Int, 0};
inline constexpr StorageKey rewardsCircle{"rewards.circle", StorageType::Int, 0};
inline constexpr StorageKey rewardsTime{"rewards.time", StorageType::Int, 0};
inline constexpr StorageKey rewardsReceived{"rewards.received", StorageType::Bool, 0};
inline constexpr StorageKey level{"values.level", StorageType::Int, 0};
inline constexpr StorageKey levelsType{"levels.type", StorageType::Int, 0, StorageDefault::GameSetting, "levelsType"};
inline constexpr StorageKey currency{"currency", StorageType::Int, 0};
inline constexpr StorageKey currentProgress{"CurrentProgress", StorageType::Int, 0};
inline constexpr StorageKey currentCarDataIndex{"currentCarDataIndex", StorageType::Int, 0};
inline constexpr StorageKey lastCarDataIndex{"lastCarDataIndex", StorageType::Int, 1};
inline constexpr StorageKey unlockedCarIndexes{"unlockedCarIndexes", StorageType::String, 0,
                                               StorageDefault::YamlIntList};
inline constexpr StorageKey wheels{"wheels", StorageType::Int, 0, StorageDefault::Fixed, {}, true};
inline constexpr StorageKey bumper{"bumper", StorageType::Int, 0, StorageDefault::Fixed, {}, true};
inline constexpr StorageKey glass{"glass", StorageType::Int, 0, StorageDefault::Fixed, {}, true};
inline constexpr StorageKey tube{"tube", StorageType::Int, 0, StorageDefault::Fixed, {}, true};
inline constexpr StorageKey openedChestsCount{"openedChestsCount", StorageType::Int, 0};
inline constexpr StorageKey luckyBoxReceivedBoxes{"luckybox.receivedBoxes", StorageType::Int, 0};
inline constexpr StorageKey freeRevive{"freeRevive", StorageType::Bool, 0, StorageDefault::GameSetting,
                                       "isShowReviveFirstTimeForFree"};
inline constexpr StorageKey freeBoost{"freeBoost", StorageType::Bool, 0, StorageDefault::GameSetting,
                                      "isShowCrazyBoostFirstTimeForFree"};
inline constexpr StorageKey bankScenarioCounter{"bankScenarioCounter", StorageType::Int, 0};
inline constexpr StorageKey monsterScenarioCounter{"monsterScenarioCounter", StorageType::Int, 0};

inline constexpr std::array all{
    &musicState,        &soundState,         &vibrationState,      &gyroscopeState,     &adState,
    &mediaReview,       &currentPipeline,    &presentIndex,        &presentTime,        &rewardsIndex,
    &rewardsCircle,     &rewardsTime,        &rewardsReceived,     &level,              &levelsType,
    &currency,          &currentProgress,    &currentCarDataIndex, &lastCarDataIndex,   &unlockedCarIndexes,
    &wheels,            &bumper,             &glass,               &tube,               &openedChestsCount,
    &luckyBoxReceivedBoxes, &freeRevive,     &freeBoost,           &bankScenarioCounter, &monsterScenarioCounter,
};
}  // namespace StorageKeys

}  // namespace Tolvar::Managers
