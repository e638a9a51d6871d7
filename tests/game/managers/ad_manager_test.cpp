// When the game asks for adverts and with which placement tags: the banner at start, the menu
// interstitial chosen by the state that was left, the finish tag by the level's result, and
// the extra-chest tag numbered by the chests already opened.
#include "game/managers/ad_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/adverts/adverts.h"
#include "game/events/events.h"
#include "game/managers/states_manager.h"

namespace {

using Tolvar::Banner;
using Tolvar::Interstitial;
using Tolvar::Application::Events;
using Tolvar::Application::Managers::AdManager;
using Tolvar::Application::Managers::StatesManager;
using State = StatesManager::State;

bool won = false;
bool Won() {
    return won;
}

}  // namespace

TEST(AdManager, TheMenuInterstitialIsChosenByTheStateLeft) {
    std::vector<std::string> requested;
    Interstitial::show += [&](const std::string& tag, Interstitial::Completion) {
        requested.push_back(tag);
        return false;
    };
    AdManager::isPreviousLevelWon = &Won;
    AdManager::Initialize();
    const struct {
        State left;
        bool previousWon;
        const char* tag;  // "" for none
    } cases[] = {
        {State::Game, false, "ad_interstitial_restart_button"},
        {State::Finish, true, "ad_interstitial_level_next"},
        {State::Finish, false, "ad_interstitial_level_restart"},
        {State::Store, false, "ad_interstitial_store"},
        {State::Revive, false, "ad_interstitial_revive"},
        {State::ChestRoom, false, "ad_interstitial_chest"},
        {State::LuckyBox, false, "ad_interstitial_lucky_box"},
        {State::Settings, false, ""},
        {State::Preload, false, ""},
        {State::Rate, false, ""},
        {State::Menu, false, ""},  // a reset from the menu back to it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.left));
        requested.clear();
        won = c.previousWon;
        StatesManager::ChangeState(c.left, true);
        StatesManager::ChangeState(State::Menu, true);
        EXPECT_EQ(requested, *c.tag ? std::vector<std::string>{c.tag} : std::vector<std::string>{});
    }
}

TEST(AdManager, TheBannerShowsAtStartAndTheFinishAndChestTagsFollowTheLevel) {
    int banners = 0;
    Banner::show += [&] { ++banners; };
    AdManager::Initialize();
    Events::ApplicationStarted.Call();
    EXPECT_EQ(banners, 1);

    EXPECT_EQ(AdManager::GetInterstitialFinishTag(), "ad_interstitial_level_failed");  // no level manager yet
    AdManager::isCurrentLevelWon = &Won;
    won = true;
    EXPECT_EQ(AdManager::GetInterstitialFinishTag(), "ad_interstitial_level_completed");
    // The third chest of a popup in which two were opened.
    EXPECT_EQ(AdManager::GetIncentivizeOpenExtraChestTag(2), "ad_rewarded_open_extra_chest_2");
    EXPECT_EQ(AdManager::GetIncentivizeOpenExtraChestTag(0), "ad_rewarded_open_extra_chest_0");
}
