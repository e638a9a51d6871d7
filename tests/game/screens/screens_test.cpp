// The screens over the booted game: which are up in each state, the curtain's reset, the loading
// screen's speed-up, the quit dialog, the finish screen's new-car offer, the revive offer with its
// countdown and a refused advert, and the rating popup.
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "framework/events/events.h"
#include "framework/services/adverts/adverts.h"
#include "framework/services/device/media.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/rate_buttons.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/popups/rate.h"
#include "game/screens/finish.h"
#include "game/screens/game_screen.h"
#include "game/screens/instructions.h"
#include "game/screens/menu.h"
#include "game/screens/progress.h"
#include "game/screens/quit.h"
#include "game/screens/race.h"
#include "game/screens/restart.h"
#include "game/screens/restart_button.h"
#include "game/screens/revive.h"
#include "game/screens/settings.h"
#include "game/screens/settings_button.h"
#include "game/screens/splash.h"
#include "tests/game/screens/booted_screens.h"

namespace {

using namespace Tolvar::Application;
using namespace ScreensTest;
using Managers::StatesManager;

}  // namespace

// One booted game runs through the whole test: loading, menu, settings, back to the menu, then the
// rows below. Each row starts from the state the row before left, so its false entries also check
// that the earlier screens have gone.
TEST_F(BootedScreens, EachStateShowsItsScreensAndTheSettingsKeepTheMenuUnderThem) {
    EXPECT_TRUE(Showing<Screens::Preloader>());
    EXPECT_FALSE(Showing<Screens::Menu>());
    ToMenu();
    EXPECT_FALSE(Showing<Screens::Preloader>());
    // A lambda, so that the same four screens are looked up afresh at each call: once in the menu
    // and once with the settings open.
    auto menuScreens = [&] {
        return std::vector<bool>{Showing<Screens::Menu>(), Showing<Screens::Race>(),
                                 Showing<Screens::Instructions>(), Showing<Screens::SettingsButton>()};
    };
    EXPECT_EQ(menuScreens(), std::vector<bool>(4, true));

    Tap(*Live<Screens::SettingsButton>().settingsButton->GetComponent<Tolvar::Entities::Button>());
    EXPECT_EQ(Current(), State::Settings);
    // The state is checked before this wait and the screens after it. The half second gives them
    // time to come in or go; the same split is used on the way back.
    Seconds(0.5f);
    EXPECT_TRUE(Showing<Screens::Settings>());
    EXPECT_EQ(menuScreens(), std::vector<bool>(4, true)) << "the menu stays under the settings";
    Live<Screens::Settings>().OnBackButtonClicked();
    EXPECT_EQ(Current(), State::Menu);
    Seconds(0.5f);
    EXPECT_FALSE(Showing<Screens::Settings>());

    // Finish has two rows because the level's result picks the screen: won shows Finish, lost
    // shows Restart. Lose shows none of the seven.
    const struct {
        State state;
        bool succeeded;
        std::vector<bool> up;  // Game, Progress, RestartButton, Finish, Restart, Revive, Menu
    } rows[] = {
        {State::Game, false, {true, true, true, false, false, false, false}},
        {State::Finish, true, {false, false, false, true, false, false, false}},
        {State::Revive, false, {false, false, false, false, false, true, false}},
        {State::Finish, false, {false, false, false, false, true, false, false}},
        {State::Lose, false, {false, false, false, false, false, false, false}},
    };
    for (const auto& row : rows) {
        // Set ahead of the state change, so the result is already in place when the state's
        // screens are chosen.
        Managers::LevelsManager::isCurrentLevelSucceed = row.succeeded;
        StatesManager::ChangeState(row.state);
        Seconds(0.6f);
        // The order must match the `up` column of the table, since the two vectors are compared
        // position by position.
        const std::vector<bool> up = {Showing<Screens::Game>(),          Showing<Screens::Progress>(),
                                      Showing<Screens::RestartButton>(), Showing<Screens::Finish>(),
                                      Showing<Screens::Restart>(),       Showing<Screens::Revive>(),
                                      Showing<Screens::Menu>()};
        EXPECT_EQ(up, row.up) << "state " << static_cast<int>(row.state) << (row.succeeded ? " (won)" : "");
    }
}

// The same request takes two paths. With the curtain up the reset comes inside the call; with no
// curtain it comes a moment later, so the count reads 1, still 1 after the second call, then 2.
TEST_F(BootedScreens, ACustomResetWhileTheCurtainIsUpResetsAtOnce) {
    ToMenu();
    Count resets;
    // The event is given the address of a local counter, so the handler is taken off again at the
    // end of the test, before the counter goes out of scope.
    Tolvar::Events::PreReset += {&resets, &Count::Add};
    Events::PlayerCrashed.Call();
    ASSERT_TRUE(Showing<Screens::Splash>()) << "the crash flash";
    Events::RequestCustomReset.Call();
    EXPECT_EQ(resets.calls, 1) << "the curtain is already up: no wait";
    // Lets the first curtain go, so that the second request starts with none up.
    Seconds(0.5f);
    EXPECT_FALSE(Showing<Screens::Splash>());

    // From the curtain's fall: the reset waits for it to cover the view.
    Events::RequestCustomReset.Call();
    EXPECT_EQ(resets.calls, 1);
    Seconds(0.2f);
    EXPECT_EQ(resets.calls, 2);
    EXPECT_EQ(Current(), State::Menu);
    Tolvar::Events::PreReset -= {&resets, &Count::Add};
}

// After 2 s about 8 s of loading remain; a tenth of that is 0.8 s, which leaves about 0.5 s of the
// 1.3 s wait for the hiding. At the old pace 3.3 s in all would still be inside the loading.
TEST_F(BootedScreens, RemoteParametersShortenTheRestOfTheLoadingTenfold) {
    Seconds(2.0f);
    // Makes sure the menu seen later comes from the parameters and not from a loading that had
    // already ended.
    ASSERT_EQ(Current(), State::Preload);
    Tolvar::Events::RemoteParametersReceived.Call("{}");
    // About 8 s of loading were left: now under one, plus the hiding.
    Seconds(1.3f);
    EXPECT_EQ(Current(), State::Menu);
}

// The same event is raised twice, and the state decides the outcome: ignored during the loading,
// answered with the dialog in the menu.
TEST_F(BootedScreens, TheBackKeyAsksBeforeQuittingExceptWhileLoading) {
    Events::EscapeButtonClicked.Call();
    EXPECT_FALSE(Showing<Screens::Quit>()) << "not while loading";
    ToMenu();
    Events::EscapeButtonClicked.Call();
    Seconds(1.0f);
    auto& quit = Live<Screens::Quit>();
    ASSERT_TRUE(quit.isCreated);
    EXPECT_NEAR(quit.noButton->GetScale().x, 1.0f, 1e-3f) << "the answers have grown in";
    Tap(*quit.noButton);
    Seconds(0.5f);
    EXPECT_FALSE(quit.isCreated);
    EXPECT_EQ(Current(), State::Menu) << "the game underneath carried on";
}

// The cancel's two seconds count only while no advert plays. About half a second of them has gone
// before the tap, the advert holds them for three, and the two seconds after the refusal cover
// what is left.
TEST_F(BootedScreens, ARefusedClaimAdvertLeavesTheOfferAndTheCancelsDelay) {
    ToMenu();
    // The `show` hook added below captures the local `pending` by reference, so the reset is
    // repeated at the end, before that local goes away.
    Tolvar::Incentivized::ResetForTests();
    Tolvar::Incentivized::Completion pending;
    Tolvar::Incentivized::isAvailable += [](const std::string&) { return true; };
    // Keeps the completion instead of calling it, so the advert counts as playing until the test
    // calls `pending` with the outcome.
    Tolvar::Incentivized::show +=
        [&](const std::string&, Tolvar::Incentivized::Completion done) { pending = std::move(done); };
    Managers::LevelsManager::isCurrentLevelSucceed = true;
    StatesManager::ChangeState(State::Finish);
    Seconds(0.5f);
    auto& finish = Live<Screens::Finish>();
    // Raised by hand in place of the new car's animation reaching its end; the claim button is
    // ready half a second later.
    Events::NextCarAnimationShowFinished.Call();
    Seconds(0.5f);
    ASSERT_TRUE(Screens::IsReadyToTap(finish.claimButton));
    EXPECT_FALSE(finish.buttonCancel->IsInteractable()) << "the cancel waits two seconds";

    Count denied;
    Events::DeniedPurchase += {&denied, &Count::Add};
    Tap(*finish.claimButton);
    ASSERT_TRUE(pending);
    Seconds(3.0f);  // the advert plays; the cancel's delay stands still meanwhile
    // Three seconds exceed the whole delay, so a delay that ran on behind the advert would have
    // let the cancel through here.
    EXPECT_FALSE(finish.buttonCancel->IsInteractable());
    // False means no reward: the offer stays, and the claim button can be tapped again.
    pending(false);
    EXPECT_EQ(denied.calls, 1) << "the claim button shakes";
    EXPECT_TRUE(finish.claimButton->IsInteractable());
    EXPECT_FALSE(finish.buttonCancel->IsInteractable()) << "still within its delay";
    Seconds(2.0f);
    EXPECT_TRUE(finish.buttonCancel->IsInteractable());
    EXPECT_EQ(Current(), State::Finish);
    Events::DeniedPurchase -= {&denied, &Count::Add};
    Tolvar::Incentivized::ResetForTests();
}

// The free revive used up: the offer is the advert's, with its countdown.
class AdvertRevive : public BootedScreens {
    // Stored ahead of the boot, so that the game starts with the free revive already spent.
    void BeforeBoot() override { Tolvar::Managers::StorageManager::SetBool("freeRevive", false); }
};

// Counted from the state change, 9 is shown at 0.5 s and 5 at 4.5 s; by 10 s the count has run out
// and asked for one reset.
TEST_F(AdvertRevive, TheCountdownRunsOutIntoAResetAndARefusedAdvertShakes) {
    ToMenu();
    StatesManager::ChangeState(State::Revive);
    Seconds(0.5f);
    auto& revive = Live<Screens::Revive>();
    ASSERT_TRUE(revive.isCreated);
    EXPECT_EQ(revive.shownSeconds, 9);

    // No advert to be had: the offer stays, the button shakes.
    Count denied;
    Events::DeniedPurchase += {&denied, &Count::Add};
    // This test adds no advert hooks, so accepting is refused at once, and the countdown goes on
    // from where it was.
    Tap(*revive.acceptButton);
    EXPECT_EQ(denied.calls, 1);
    EXPECT_TRUE(revive.isCreated);
    Events::DeniedPurchase -= {&denied, &Count::Add};

    Count resets;
    Events::RequestCustomReset += {&resets, &Count::Add};
    Seconds(4.0f);
    EXPECT_EQ(revive.shownSeconds, 5);
    EXPECT_EQ(resets.calls, 0);
    Seconds(5.5f);
    EXPECT_EQ(resets.calls, 1) << "at zero the offer is let go";
    // The request is not the reset itself: the curtain has to fall first, and then the menu is
    // back.
    Seconds(0.5f);
    EXPECT_EQ(Current(), State::Menu);
    EXPECT_FALSE(revive.isCreated);
    Events::RequestCustomReset -= {&resets, &Count::Add};
}

TEST_F(BootedScreens, RatingTakesOneToFiveStarsAndOnlyFourOrFiveOpenTheStorePage) {
    ToMenu();
    int opened = 0;
    // Clears earlier bindings so that the counter alone answers. The counter captures a local,
    // hence the second Clear at the end.
    Tolvar::Media::openStore.Clear();
    Tolvar::Media::openStore += [&](const std::string&, const std::string&) { ++opened; };
    std::vector<int> accepted;
    // The event takes an object and a member function, and a local class cannot use the function's
    // variables, so it carries a pointer to the vector.
    struct Ear {
        std::vector<int>* accepted;
        void On(int stars) { accepted->push_back(stars); }
    } ear{&accepted};
    Events::RateAccepted += {&ear, &Ear::On};
    auto& rate = Live<Popups::Rate>();
    // One rating from each side of the threshold: both are accepted, but 2 opens nothing. The
    // second pass reuses the same popup and so checks that the first choice was forgotten.
    for (const int stars : {2, 5}) {
        Managers::LevelsManager::isCurrentLevelSucceed = true;
        // The popup returns to the state it was opened from, so Finish is entered first.
        StatesManager::ChangeState(State::Finish);
        StatesManager::ChangeState(State::Rate);
        Seconds(0.5f);
        ASSERT_TRUE(rate.isCreated);
        EXPECT_FALSE(rate.rateButton->Object().ActiveSelf()) << "no rate button before a star";
        const size_t before = accepted.size();
        // Called directly, because the button is hidden and could not be tapped. The size is taken
        // anew on each pass, as the list already holds one entry on the second.
        rate.OnRateUsButtonClicked();
        EXPECT_EQ(accepted.size(), before) << "nothing without a star";
        // Star n sits at index n - 1. For 2 that is index 1, and the stars at 0 and 1 light up
        // while 2 to 4 stay dark.
        Tap(*rate.starsButtons[static_cast<size_t>(stars - 1)]);
        for (size_t i = 0; i < rate.starsButtons.size(); ++i)
            EXPECT_EQ(rate.starsButtons[i]->GetActivation(), static_cast<int>(i) < stars) << "star " << i;
        Seconds(0.5f);
        Tap(*rate.rateButton);
        Seconds(0.5f);
        EXPECT_FALSE(rate.isCreated);
        EXPECT_EQ(Current(), State::Finish) << "back to the state before";
    }
    EXPECT_EQ(accepted, (std::vector<int>{2, 5}));
    EXPECT_EQ(opened, 1) << "only the five stars open the store page";
    Events::RateAccepted -= {&ear, &Ear::On};
    Tolvar::Media::openStore.Clear();
}

// The checks at 3.5 s and 4.5 s stand on either side of the four seconds. Closing reports a cancel
// and returns to Finish.
TEST_F(BootedScreens, TheRatingCloseButtonWaitsFourSeconds) {
    ToMenu();
    Managers::LevelsManager::isCurrentLevelSucceed = true;
    StatesManager::ChangeState(State::Finish);
    StatesManager::ChangeState(State::Rate);
    auto& rate = Live<Popups::Rate>();
    Seconds(3.5f);
    EXPECT_FALSE(rate.closeButton->IsInteractable());
    Seconds(1.0f);
    ASSERT_TRUE(rate.closeButton->IsInteractable());
    Count cancelled;
    Events::RateCancelled += {&cancelled, &Count::Add};
    Tap(*rate.closeButton);
    Seconds(0.5f);
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_EQ(Current(), State::Finish);
    Events::RateCancelled -= {&cancelled, &Count::Add};
}
