#pragma once
// When the game shows adverts, and the placement tag of every advert it asks for. The banner
// shows from the start and is never hidden; entering the menu shows an interstitial chosen by
// the state that was left; the screens ask for the finish interstitial and the rewarded
// adverts with the tags below.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class AdManager {
public:
    static constexpr std::string_view interstitialTag = "ad_interstitial_";
    static constexpr std::string_view incentivizedTag = "ad_rewarded_";
    static constexpr std::string_view interstitialRestartTag = "ad_interstitial_restart_button";
    static constexpr std::string_view interstitialLevelNextTag = "ad_interstitial_level_next";
    static constexpr std::string_view interstitialLevelRestartTag = "ad_interstitial_level_restart";
    static constexpr std::string_view interstitialStoreTag = "ad_interstitial_store";
    static constexpr std::string_view interstitialReviveTag = "ad_interstitial_revive";
    static constexpr std::string_view interstitialChestRoomTag = "ad_interstitial_chest";
    static constexpr std::string_view interstitialLuckyBoxTag = "ad_interstitial_lucky_box";
    static constexpr std::string_view interstitialLevelSucceedTag = "ad_interstitial_level_completed";
    static constexpr std::string_view interstitialLevelFailedTag = "ad_interstitial_level_failed";
    static constexpr std::string_view incentivizeCrazyBoost = "ad_rewarded_crazy_boost";
    static constexpr std::string_view incentivizeClaimNewCar = "ad_rewarded_claim_new_car";
    static constexpr std::string_view incentivizeOpenLuckyBox = "ad_rewarded_open_lucky_box";
    static constexpr std::string_view incentivizeRevive = "ad_rewarded_revive";
    static constexpr std::string_view incentivizeEnterBankRobbery = "ad_rewarded_enter_bank_robbery";
    static constexpr std::string_view incentivizeEnterMonsterRace = "ad_rewarded_enter_monster_race";
    static constexpr std::string_view incentivizeFreeUpgrade = "ad_rewarded_free_upgrade";
    static constexpr std::string_view incentivizeOpenExtraChest = "ad_rewarded_open_extra_chest_{0}";

    // Whether the previous / the current level attempt was won. The level manager answers
    // these; until it does, both read as lost.
    using LevelResult = bool (*)();
    static inline LevelResult isPreviousLevelWon = nullptr;
    static inline LevelResult isCurrentLevelWon = nullptr;

    static void Initialize();
    static void Subscribe();

    // The menu interstitial after the finish: level next (won) or level restart (lost).
    static std::string GetInterstitialMenuTag();
    // The finish interstitial: level completed (won) or level failed (lost).
    static std::string GetInterstitialFinishTag();
    // The extra-chest tag with the number of chests already opened in the popup.
    static std::string GetIncentivizeOpenExtraChestTag(int32_t openedChests);
    // The menu interstitial for the state that was left; empty: no advert.
    static std::string MenuTagAfter(int32_t previousState);

    static void OnApplicationStarted();
    static void OnMenuState();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
