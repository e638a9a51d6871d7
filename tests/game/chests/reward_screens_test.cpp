// The chests popup and the lucky box screen over the booted game: what a chest tap opens and
// credits, the extra chests' adverts (their tags, paid out or refused), the leave button, the
// best reward's panel; the lucky box opened by its advert or refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/text.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/extended_button.h"
#include "game/events/events.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/format_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/states_manager.h"
#include "game/popups/chest_button.h"
#include "game/popups/chests.h"
#include "game/screens/currency.h"
#include "game/screens/lucky_box_screen.h"
#include "tests/game/game_fixture.h"

namespace {

using namespace Tolvar::Application;
using Managers::ChestRewardsManager;
using Managers::StatesManager;
using Reward = ChestRewardsManager::Reward;

std::vector<std::string> adTags;
bool adPays = true;
int resets = 0, denied = 0;
std::vector<Reward> opened;
void OnReset() {
    ++resets;
}
void OnDenied() {
    ++denied;
}
void OnOpened(const Reward& r) {
    opened.push_back(r);
}

// Boots the game for each test with rewarded adverts under the test's control; a test sets adPays
// before the tap whose outcome it wants to steer.
class RewardScreens : public GameTest::BootedGame {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        adTags.clear();
        opened.clear();
        adPays = true;
        resets = denied = 0;
        // A kit whose rewarded adverts are always there and pay out as the test says, at once;
        // no interstitials.
        Tolvar::Incentivized::ResetForTests();
        // Both resets drop the handlers registered so far, so they must come before the test's own
        // are added.
        Tolvar::Interstitial::ResetForTests();
        Tolvar::Incentivized::isAvailable += [](const std::string&) { return true; };
        Tolvar::Incentivized::show += [](const std::string& tag, Tolvar::Incentivized::Completion done) {
            adTags.push_back(tag);
            // The completion runs inside show, so a tap's whole outcome can be checked as soon as
            // Tap returns, without running a frame.
            done(adPays);
        };
        Events::RequestCustomReset += &OnReset;
        Events::DeniedPurchase += &OnDenied;
        Events::ChestOpened += &OnOpened;
        Run(0.1f);
    }
    void TearDown() override {
        Events::RequestCustomReset -= &OnReset;
        Events::DeniedPurchase -= &OnDenied;
        Events::ChestOpened -= &OnOpened;
        // Takes the recording advert handlers out again, so adverts shown after this test do not
        // write to its records.
        Tolvar::Incentivized::ResetForTests();
        BootedGame::TearDown();
    }
    void Run(float seconds) {
        // Steps whole frames of 1/60 s: 4.5 s makes 270. Adding 0.5 rounds to the nearest frame,
        // as a product just under a whole number would otherwise lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene.RunFrame(1.0f / 60);
    }
    // Returns the first T that is neither a template, recognised by its object's name, nor still
    // waiting for isCreated. Without that filter a test could press the buttons of a copy that is
    // not the screen on show.
    template <class T>
    T& Live() {
        std::vector<T*> all;
        scene.FindComponents(all, true);
        for (T* t : all)
            if (t->Object().Name().find("(template)") == std::string::npos && t->isCreated)
                return *t;
        ADD_FAILURE() << "no live copy";
        return *all.front();
    }
    // Calls the button's handlers directly in the order of a real press, with no hit test. It
    // therefore does not show that the button can be reached on the screen, and the tests check
    // IsInteractable separately.
    static void Tap(Tolvar::Entities::Button& button) {
        const Engine::PointerEventData data;
        button.OnPointerDown(data);
        button.OnPointerUp(data);
        button.OnPointerClick(data);
    }
};

TEST_F(RewardScreens, TheFirstChestIsFreeTheOthersCostAnAdvertEachAndLeavingResets) {
    StatesManager::ChangeState(StatesManager::State::ChestRoom);
    Popups::Chests& popup = Live<Popups::Chests>();
    EXPECT_EQ(ChestRewardsManager::openedChestsCount, 1) << "the popup counts itself as it shows";
    ASSERT_EQ(popup.chestButtons.size(), 3u);
    for (auto* chest : popup.chestButtons) EXPECT_FALSE(chest->IsInteractable()) << "not before they appear";
    // That is 4.1 s, so 4.5 s leaves 0.4 s to spare.
    Run(4.5f);  // the last chest has popped in by 3.6 + 0.5 s
    for (auto* chest : popup.chestButtons) EXPECT_TRUE(chest->IsInteractable());

    const int32_t before = Managers::CurrencyManager::Get();
    // Starts with the middle chest to show that the free one is whichever is opened first, not the
    // first in the list.
    Tap(*popup.chestButtons[1]);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(adTags.empty()) << "the first chest is free";
    EXPECT_EQ(Managers::CurrencyManager::Get(), before + opened[0].amount);
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("currency", -1), Managers::CurrencyManager::Get());
    EXPECT_TRUE(popup.chestButtons[0]->isForAd);
    EXPECT_TRUE(popup.chestButtons[2]->isForAd);
    EXPECT_FALSE(popup.leaveButton->IsInteractable());
    // Half a second beyond the 3 s wait, which starts with the first chest opened and not with the
    // popup.
    Run(3.5f);
    EXPECT_TRUE(popup.leaveButton->IsInteractable()) << "the leave button fades in after 3 s";
    EXPECT_TRUE(popup.noThanksText->Object().ActiveInHierarchy());

    // A refused advert leaves the chest closed and shakes its advert button.
    adPays = false;
    Tap(*popup.chestButtons[0]);
    // The number in the tag counts extra chests, not positions: the chest at index 0 asks with 1.
    EXPECT_EQ(adTags, std::vector<std::string>{"ad_rewarded_open_extra_chest_1"});
    EXPECT_FALSE(popup.chestButtons[0]->IsReceived());
    EXPECT_EQ(denied, 1);
    adPays = true;
    Tap(*popup.chestButtons[0]);
    Tap(*popup.chestButtons[2]);
    // This is the third advert asked for, yet it carries 2: the refused try used up no number.
    EXPECT_EQ(adTags.back(), "ad_rewarded_open_extra_chest_2");
    ASSERT_EQ(opened.size(), 3u);
    // With all three chests open the best reward must have turned up exactly once, whatever the
    // order of opening.
    EXPECT_EQ(std::count_if(opened.begin(), opened.end(), [](const Reward& r) { return r.isBest; }), 1);
    Run(0.5f);
    EXPECT_TRUE(popup.nextText->Object().ActiveInHierarchy()) << "every chest open: NEXT";
    EXPECT_FALSE(popup.bestRewardTopPriceLabel->Object().ActiveInHierarchy());
    EXPECT_TRUE(popup.bestRewardYouWinLabel->Object().ActiveInHierarchy());
    // Still 1 after three chests, because the counter goes up per popup shown and not per chest.
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("openedChestsCount", -1), 1);

    Tap(*popup.leaveButton);
    Run(0.5f);
    EXPECT_EQ(resets, 1);
}

TEST_F(RewardScreens, TheBestRewardPanelShowsTheTopCoins) {
    StatesManager::ChangeState(StatesManager::State::ChestRoom);
    Popups::Chests& popup = Live<Popups::Chests>();
    const Reward best = ChestRewardsManager::GetBestReward();
    // The search below needs an amount, so the test stops here if the best reward is a car.
    ASSERT_EQ(best.type, Reward::Type::Coins);
    // Looks for the amount as plain digits anywhere in the text, so other text around it does no
    // harm, but shortened or grouped digits would fail.
    EXPECT_NE(popup.bestRewardText->GetText().find(std::to_string(best.amount)), std::string::npos)
        << popup.bestRewardText->GetText();
    EXPECT_TRUE(popup.bestRewardTopPriceLabel->Object().ActiveInHierarchy());
    EXPECT_FALSE(popup.bestRewardYouWinLabel->Object().ActiveInHierarchy());
}

TEST_F(RewardScreens, TheLuckyBoxOpensByItsAdvertAndNextCountsUpThenResets) {
    Managers::LevelsManager::currentLevelIndex = 5;  // past the tutorial, where the coin counter shows
    StatesManager::ChangeState(StatesManager::State::LuckyBox);
    Screens::LuckyBox& screen = Live<Screens::LuckyBox>();
    Run(1.0f);
    ASSERT_TRUE(screen.acceptButton->IsInteractable());
    // Taken before the tap, since the reward is credited during it; the corner counter is later
    // compared with this old balance.
    const int32_t before = Managers::CurrencyManager::Get();
    Tap(*screen.acceptButton);
    EXPECT_EQ(adTags, std::vector<std::string>{"ad_rewarded_open_lucky_box"});
    const int32_t reward = Managers::LuckyBoxManager::GetCurrentLevelCurrencyReward();
    EXPECT_GT(reward, 0);
    EXPECT_EQ(Managers::CurrencyManager::Get(), before + reward);
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("luckybox.receivedBoxes", -1), 1);
    EXPECT_TRUE(screen.currencyPanel->Object().ActiveInHierarchy());
    EXPECT_FALSE(screen.acceptButton->Object().ActiveInHierarchy());
    Run(0.5f);
    ASSERT_TRUE(screen.nextButton->IsInteractable());
    // The coin counter in the corner still shows the old balance, counts up to the new one, and
    // only then does the level reset.
    Screens::Currency& counter = Live<Screens::Currency>();
    ASSERT_TRUE(counter.Object().ActiveInHierarchy());
    // Reads the label afresh at each call, so the same check serves before, during and after the
    // count.
    const auto shown = [&] { return counter.textCoins->GetText(); };
    EXPECT_EQ(shown(), Managers::FormatManager::GetNumberFormated(before));
    Tap(*screen.nextButton);
    EXPECT_TRUE(counter.IsCounting());
    // The tap on next starts the count but must not reset yet, or the level would change before
    // the player sees the coins arrive.
    EXPECT_EQ(resets, 0);
    // A quarter of a second lands in the middle of the count; the further half second, 0.75 s in
    // all, takes it past the end.
    Run(0.25f);
    EXPECT_NE(shown(), Managers::FormatManager::GetNumberFormated(before)) << "counting";
    Run(0.5f);
    EXPECT_EQ(resets, 1) << "the counter's animation ends with the reset";
    EXPECT_EQ(shown(), Managers::FormatManager::GetNumberFormated(before + reward));
}

TEST_F(RewardScreens, ARefusedLuckyBoxAdvertLeavesOnlyTheCancelButton) {
    adPays = false;
    StatesManager::ChangeState(StatesManager::State::LuckyBox);
    Screens::LuckyBox& screen = Live<Screens::LuckyBox>();
    Run(1.0f);
    EXPECT_FALSE(screen.cancelButton->IsInteractable()) << "cancel waits 2 s";
    Tap(*screen.acceptButton);
    // Getting the default of -1 back shows that the refusal did not write the count at all, not
    // even as 0.
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("luckybox.receivedBoxes", -1), -1);
    EXPECT_EQ(denied, 1);
    // The offer is made once: after a refusal the accept button stays off and cancel is the way
    // out.
    EXPECT_FALSE(screen.acceptButton->IsInteractable());
    // Brings the time since the screen opened to 3 s, past the wait that still held at 1 s.
    Run(2.0f);
    ASSERT_TRUE(screen.cancelButton->IsInteractable());
    Tap(*screen.cancelButton);
    Run(0.5f);
    EXPECT_EQ(resets, 1);
}

}  // namespace
