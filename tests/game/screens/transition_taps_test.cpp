// Taps that land while a screen is leaving: a double tap on "next", a second tap on a button that
// is fading out, and the back key while an advert plays. None of them may reset twice, skip a
// reward or leave the game with no screen up.
#include <string>

#include "framework/events/events.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/extended_button.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/managers/revive_manager.h"
#include "game/screens/finish.h"
#include "game/screens/game_screen.h"
#include "game/screens/menu.h"
#include "game/screens/quit.h"
#include "game/screens/restart.h"
#include "game/screens/revive.h"
#include "tests/game/screens/booted_screens.h"

namespace {

using namespace Tolvar::Application;
using namespace ScreensTest;
using Managers::StatesManager;

// Counts the framework resets and the requests for one while it lives.
struct Resets {
    Resets() {
        Tolvar::Events::PreReset += {&resets, &Count::Add};
        Events::RequestCustomReset += {&requests, &Count::Add};
    }
    ~Resets() {
        Tolvar::Events::PreReset -= {&resets, &Count::Add};
        Events::RequestCustomReset -= {&requests, &Count::Add};
    }
    Count resets, requests;
};

class TransitionTaps : public BootedScreens {
protected:
    // A second tap on the same spot, `gap` seconds after the first.
    void DoubleTap(const Tolvar::Entities::Button& button, float gap) {
        const Engine::Vector2 at = Screens::ScreenCentre(button);
        Tap(button);
        Seconds(gap);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerDown(at);
        scene.RunFrame(1.0f / 60);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerUp(at);
        scene.RunFrame(1.0f / 60);
    }
    // Waits until the button has grown in and takes taps.
    void UntilReady(const Tolvar::Entities::Button* button, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Screens::IsReadyToTap(button); ++i) Frames(1);
        ASSERT_TRUE(Screens::IsReadyToTap(button));
    }
    // Some screen covers or frames the view.
    bool AnyScreenUp() {
        return Showing<Screens::Menu>() || Showing<Screens::Game>() || Showing<Screens::Finish>() ||
               Showing<Screens::Restart>() || Showing<Screens::Revive>() || Showing<Screens::Quit>();
    }
};

}  // namespace

TEST_F(TransitionTaps, ASecondTapOnALeavingButtonStartsNoSecondReset) {
    const struct {
        const char* name;
        bool succeeded;
        float gap;  // between the taps: the next frame, mid-fade, as the curtain falls
    } cases[] = {{"next, next frame", true, 0.0f},    {"next, mid-fade", true, 0.08f},
                 {"next, curtain", true, 0.2f},       {"restart, next frame", false, 0.0f},
                 {"restart, mid-fade", false, 0.08f}, {"restart, curtain", false, 0.2f}};
    ToMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Managers::LevelsManager::isCurrentLevelSucceed = c.succeeded;
        StatesManager::ChangeState(State::Finish);
        Tolvar::Entities::Button* button =
            c.succeeded ? static_cast<Tolvar::Entities::Button*>(Live<Screens::Finish>().nextButton)
                        : Live<Screens::Restart>().restartButton;
        if (c.succeeded)
            Events::FinishProgressFinishFilled.Call();
        UntilReady(button, 15.0f);
        Resets counted;
        DoubleTap(*button, c.gap);
        Seconds(1.0f);
        EXPECT_EQ(counted.resets.calls, 1);
        EXPECT_EQ(counted.requests.calls, 1);
        EXPECT_EQ(Current(), State::Menu);
        EXPECT_TRUE(Showing<Screens::Menu>()) << "the next attempt's menu is up";
    }
}

// The free revive used up: the revive is an advert's.
class AdvertTransitionTaps : public TransitionTaps {
    void BeforeBoot() override { Tolvar::Managers::StorageManager::SetBool("freeRevive", false); }
};

TEST_F(AdvertTransitionTaps, TheBackKeyDuringAnAdvertLeavesItsRewardAndOneReset) {
    ToMenu();
    Tolvar::Incentivized::ResetForTests();
    Tolvar::Incentivized::Completion pending;
    Tolvar::Incentivized::isAvailable += [](const std::string&) { return true; };
    Tolvar::Incentivized::show +=
        [&](const std::string&, Tolvar::Incentivized::Completion done) { pending = std::move(done); };
    StatesManager::ChangeState(State::Revive);
    auto& revive = Live<Screens::Revive>();
    UntilReady(revive.acceptButton, 3.0f);
    Resets counted;
    DoubleTap(*revive.acceptButton, 0.05f);
    ASSERT_TRUE(pending) << "the advert plays";

    Events::EscapeButtonClicked.Call();
    Seconds(0.5f);
    EXPECT_FALSE(Showing<Screens::Quit>()) << "the back key belongs to the advert";
    EXPECT_TRUE(Showing<Screens::Revive>()) << "the offer stays under the advert";
    EXPECT_EQ(counted.requests.calls, 0) << "the second tap asked for nothing";

    auto done = std::move(pending);
    done(true);
    Seconds(1.0f);
    EXPECT_EQ(counted.resets.calls, 1);
    EXPECT_EQ(Current(), State::Game) << "the reward: the level goes on";
    EXPECT_TRUE(AnyScreenUp());

    // After the advert the back key asks again.
    Events::EscapeButtonClicked.Call();
    Seconds(0.5f);
    EXPECT_TRUE(Showing<Screens::Quit>());
    Tolvar::Incentivized::ResetForTests();
}
