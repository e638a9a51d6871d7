/*
 * Checks the life of a screen or popup from Show to the end of Hide: which events fire, in what
 * order, when the caller's action runs and when the buttons inside are locked. Event handlers and
 * actions write into one shared journal, so a single comparison covers both. The fixture's Make
 * builds a hidden presentation with two buttons, and Advance runs the scene frames on which the
 * timed phases depend. Make empties the journal when it is done, so a test reads only what its own
 * calls caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "framework/events/events.h"
#include "framework/presentations/popup.h"
#include "framework/presentations/screen.h"

using namespace Tolvar;

namespace {

std::vector<std::string> journal;

// The bodies are empty because only the class names matter: they come back as the text in
// ScreenShowed and PopupShowed.
class Menu : public Screens::Screen {};
class Shop : public Popups::Popup {};

// The Start and Finish events pass the presentation itself, the Showed and Hidden events only its
// name. The journal adds that name after a space, so a wrong one breaks the comparison as well.
void Listen() {
    journal.clear();
    Events::ScreenStartShowing += +[](Screens::Screen*) { journal.push_back("ScreenStartShowing"); };
    Events::ScreenFinishShowing += +[](Screens::Screen*) { journal.push_back("ScreenFinishShowing"); };
    Events::ScreenStartHidding += +[](Screens::Screen*) { journal.push_back("ScreenStartHidding"); };
    Events::ScreenFinishHidding += +[](Screens::Screen*) { journal.push_back("ScreenFinishHidding"); };
    Events::ScreenShowed += +[](const std::string& n) { journal.push_back("ScreenShowed " + n); };
    Events::ScreenHidden += +[](const std::string& n) { journal.push_back("ScreenHidden " + n); };
    Events::PopupStartShowing += +[](Popups::Popup*) { journal.push_back("PopupStartShowing"); };
    Events::PopupFinishShowing += +[](Popups::Popup*) { journal.push_back("PopupFinishShowing"); };
    Events::PopupStartHidding += +[](Popups::Popup*) { journal.push_back("PopupStartHidding"); };
    Events::PopupFinishHidding += +[](Popups::Popup*) { journal.push_back("PopupFinishHidding"); };
    Events::PopupShowed += +[](const std::string& n) { journal.push_back("PopupShowed " + n); };
    Events::PopupHidden += +[](const std::string& n) { journal.push_back("PopupHidden " + n); };
}

class Presentations : public ::testing::Test {
protected:
    void SetUp() override {
        scene.EmplaceSystem<Engine::TweenSystem>();
        Listen();
    }
    // A presentation as the start-up leaves it: placed, started by the engine, hidden.
    template <class P>
    P& Make(float showing, float hiding, bool lock = true) {
        Engine::SceneObject& object = scene.CreateObject("presentation");
        P& p = object.AddComponent<P>();
        // The fields are set before the first frame, since that frame starts the component and
        // disableOnStart takes effect there.
        p.disableOnStart = true;
        p.showingAnimationTime = showing;
        p.hidingAnimationTime = hiding;
        p.shouldLockContentOnStartShowing = lock;
        for (int i = 0; i < 2; ++i)
            buttons.push_back(&scene.CreateObject("button", &object.GetTransform()).AddComponent<Entities::Button>());
        // A frame of zero length starts the component without using up any animation time.
        scene.RunFrame(0.0f);
        EXPECT_FALSE(object.ActiveSelf());
        journal.clear();
        return p;
    }
    // Frames of 50 ms (a frame's time is capped, so long steps would not add up).
    void Advance(float seconds) {
        // Summing 0.05f is not exact. Without the small margin a total just under the target would
        // bring one frame too many; with it, 0.5 seconds are ten frames.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) scene.RunFrame(0.05f);
    }
    // True when none of the buttons from Make can be pressed. One that a test creates on its own
    // is not in the list and has to be checked separately.
    bool Locked() const {
        for (auto* b : buttons)
            if (b->IsInteractable()) return false;
        return true;
    }
    Engine::Scene scene;
    std::vector<Entities::Button*> buttons;
};

}  // namespace

TEST_F(Presentations, InstantShowRunsEverythingWithinTheCall) {
    Menu& menu = Make<Menu>(0, 0);
    // With both times at 0 no frame is needed: the whole sequence is over before Show returns, and
    // the action comes after the last event.
    menu.Show([] { journal.push_back("action"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"ScreenStartShowing", "ScreenFinishShowing", "ScreenShowed Menu",
                                                 "action"}));
    EXPECT_TRUE(menu.Object().ActiveSelf());
    EXPECT_FALSE(Locked());

    journal.clear();
    menu.Show([] { journal.push_back("again"); });  // already shown: only the action
    EXPECT_EQ(journal, std::vector<std::string>{"again"});

    journal.clear();
    menu.Hide([] { journal.push_back("hidden"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"ScreenStartHidding", "ScreenFinishHidding", "ScreenHidden Menu",
                                                 "hidden"}));
    EXPECT_FALSE(menu.isCreated);
    EXPECT_FALSE(menu.Object().ActiveSelf());
    journal.clear();
    menu.Hide();  // not created: nothing
    EXPECT_TRUE(journal.empty());
}

TEST_F(Presentations, TimedPhasesLockButtonsUntilTheyEnd) {
    Menu& menu = Make<Menu>(1.0f, 0.5f);
    menu.Show([] { journal.push_back("shown"); });
    EXPECT_EQ(journal, std::vector<std::string>{"ScreenStartShowing"});
    EXPECT_TRUE(Locked());
    Advance(0.5f);
    EXPECT_EQ(journal.size(), 1u);
    // Brings the total to 1.1 seconds, a little past the showing time of 1, so rounding in the
    // frame sum cannot decide the outcome.
    Advance(0.6f);
    EXPECT_EQ(journal, (std::vector<std::string>{"ScreenStartShowing", "ScreenFinishShowing", "ScreenShowed Menu",
                                                 "shown"}));
    EXPECT_FALSE(Locked());
}

TEST_F(Presentations, HideDuringShowingCancelsTheShow) {
    Menu& menu = Make<Menu>(1.0f, 0.5f);
    menu.Show([] { journal.push_back("shown"); });
    Advance(0.5f);
    // Halfway through the showing the hide takes over. The finish events of the show and its
    // "shown" action must be missing from the journal for good.
    menu.Hide([] { journal.push_back("hidden"); });
    EXPECT_TRUE(Locked());
    // The callback runs at once, yet the hiding goes on and the menu ends up inactive.
    menu.Show([] { journal.push_back("show while hiding"); });  // only its callback
    Advance(0.3f);
    EXPECT_TRUE(Locked());
    Advance(0.3f);
    // The hiding of 0.5 seconds ended during the previous step. The extra second gives a cancelled
    // show that is still running the time to betray itself.
    Advance(1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"ScreenStartShowing", "ScreenStartHidding", "show while hiding",
                                                 "ScreenFinishHidding", "ScreenHidden Menu", "hidden"}));
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(menu.Object().ActiveSelf());
}

TEST_F(Presentations, AnalyticsSwitchAndPopupEvents) {
    Menu& quiet = Make<Menu>(0, 0);
    quiet.disableAnalyticsEvents = true;
    quiet.Show();
    quiet.Hide();
    // The switch silences the two events that carry a name; the start and finish events still
    // fire.
    EXPECT_EQ(journal, (std::vector<std::string>{"ScreenStartShowing", "ScreenFinishShowing", "ScreenStartHidding",
                                                 "ScreenFinishHidding"}));

    buttons.clear();
    Shop& shop = Make<Shop>(0, 0);
    // The same call shows a hidden popup and hides a shown one. The empty argument means there is
    // no action to run.
    shop.Toggle({});
    shop.Toggle({});
    EXPECT_EQ(journal, (std::vector<std::string>{"PopupStartShowing", "PopupFinishShowing", "PopupShowed Shop",
                                                 "PopupStartHidding", "PopupFinishHidding", "PopupHidden Shop"}));
    shop.InstantShow();
    EXPECT_TRUE(shop.isCreated);
    shop.InstantHide();
    EXPECT_FALSE(shop.isCreated);
}

TEST_F(Presentations, ButtonsAddedAfterShowingAreNotLockedByTheNextHiding) {
    Menu& menu = Make<Menu>(0, 1.0f, false);
    menu.Show();
    auto& late = scene.CreateObject("late", &menu.GetTransform()).AddComponent<Entities::Button>();
    menu.Hide();
    // The hiding locks the buttons gathered before the late one was added, so that one stays
    // usable although the content as a whole counts as locked.
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(late.IsInteractable());
    EXPECT_TRUE(menu.IsContentLocked());
    Advance(1.1f);
    EXPECT_FALSE(menu.IsContentLocked());
    menu.Show();
    // The next show gathers the buttons anew: the two from Make and the late one.
    EXPECT_EQ(menu.interactableButtons.size(), 3u);
}
