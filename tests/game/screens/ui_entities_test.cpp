// The shared interface entities: the button that bounces in and shakes when refused, the
// settings switches, the progress bars that never shrink.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "framework/entities/node.h"
#include "framework/services/device/vibration.h"
#include "game/entities/ui/button_toggle.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/progress_bar.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "tests/game/screens/ui_fixture.h"

namespace {

using namespace Tolvar::Application;
namespace Ui = Tolvar::Application::Ui;
using UiTest::InterfaceWorld;

// Receives an event through an object and member pointer pair. The event is global while the
// counter is a local of the test, so the same pair has to be taken off again before the test ends.
struct Counter {
    int calls = 0;
    void Count() { ++calls; }
};

}  // namespace

TEST_F(InterfaceWorld, ExtendedButtonAppearsThroughAnimateShowAndShakesBackToItsPlace) {
    auto& button = Ui::MakeButton<Entities::ExtendedButton>(*canvas, "next", "ButtonGreen", "NEXT", {0.5f, 0},
                                                            {0, 300}, {500, 170});
    // The flag is set once the button already exists, so the object is switched off and on to
    // enable it again with the flag in place. The scale then stays 0 until AnimateShow, however
    // many frames run.
    button.isAutoSetScaleToZero = true;
    button.Object().SetActive(false);
    button.Object().SetActive(true);
    Run(0.1f);
    EXPECT_FLOAT_EQ(button.GetScale().x, 0.0f) << "hidden until it is animated in";
    button.AnimateShow();
    // Run turns seconds into whole frames of 1/60 s: 0.4 s is 24 frames, time enough for the
    // appearing animation to reach full scale.
    Run(0.4f);
    EXPECT_NEAR(button.GetScale().x, 1.0f, 1e-4f);

    Counter denied;
    Events::DeniedPurchase += {&denied, &Counter::Count};
    button.Shake();
    Run(0.15f);
    // Only movement is checked here, not its direction, because nine frames in the shake may be on
    // either side of its place.
    EXPECT_NE(button.GetPosition().x, 0.0f) << "moving sideways";
    // A second shake in the middle of the first starts again from the default place.
    button.Shake();
    // Three frames into the second shake x must lie between -15 and 0. That pins both the
    // direction of the first step and its origin: a shake that took the current, displaced x as
    // its centre could leave this range and would not settle at 0 afterwards.
    Run(0.05f);
    EXPECT_LT(button.GetPosition().x, 0.0f);
    EXPECT_GT(button.GetPosition().x, -15.0f - 1e-3f) << "the first step left, from the default place";
    Run(0.5f);
    EXPECT_NEAR(button.GetPosition().x, 0.0f, 1e-3f);
    // The shake is sideways only, so the y of 300 given at creation must come through untouched.
    EXPECT_NEAR(button.GetPosition().y, 300.0f, 1e-3f);
    EXPECT_EQ(denied.calls, 2) << "every shake is a refusal the sounds can answer";
    Events::DeniedPurchase -= {&denied, &Counter::Count};
}

TEST_F(InterfaceWorld, ProgressBarGrowsBetweenItsEndsAndNeverShrinksUntilEnabledAgain) {
    Engine::SceneObject& root = Ui::Element(*canvas, "bar", {0.5f, 0.5f}, {0, 0}, {500, 60});
    auto& bar = Ui::Attach<Entities::ProgressBar>(root);
    Engine::SceneObject& fill = Ui::Element(root, "fill", {0, 0.5f}, {0, 0}, {90, 40});
    // The foreground is assigned before the first frames run, so the bar has its fill by the time
    // it starts working.
    bar.foreground = &Ui::Attach<Tolvar::Entities::Node>(fill);
    Run(0.05f);
    // The width runs linearly from 90 to 471: at 0.5 it is 90 + 0.5 * (471 - 90) = 280.5. The last
    // step goes back to 0.2, which alone would give 166.2, but the bar keeps the 471 it has
    // reached.
    const struct { float value, width; } steps[] = {{0.0f, 90}, {0.5f, 280.5f}, {1.0f, 471}, {0.2f, 471}};
    for (const auto& s : steps) {
        bar.SetProgress(s.value);
        EXPECT_NEAR(bar.foreground->GetWidth(), s.width, 1e-3f) << "progress " << s.value;
    }
    // Disabling and enabling drops the width reached so far. Without this, progress 0 would leave
    // the bar at 471.
    root.SetActive(false);
    root.SetActive(true);
    bar.SetProgress(0.0f);
    EXPECT_NEAR(bar.foreground->GetWidth(), 90.0f, 1e-3f) << "enabled again, it starts afresh";
}

TEST_F(InterfaceWorld, VibrationToggleFlipsTheSwitchAndSlidesItsKnob) {
    // The vibration state is shared by the whole process, so it is put back to its default before
    // the toggle reads it.
    Tolvar::Vibration::ResetForTests();
    Engine::SceneObject& o = Ui::Element(*canvas, "vibration", {0.5f, 0.5f}, {0, 0}, {240, 100});
    Ui::Picture(o, "ButtonGrey");
    // The object stays inactive while the toggle gets its knob and colours, so that enabling it
    // further down finds them all set.
    o.SetActive(false);
    auto& toggle = Ui::Attach<Entities::ButtonToggleVibration>(o);
    Engine::SceneObject& knob = Ui::Element(o, "knob", {0.5f, 0.5f}, {0, 0}, {90, 90});
    Ui::Picture(knob, "RoundCheck");
    toggle.action = &Ui::Attach<Tolvar::Entities::Node>(knob);
    toggle.enabledColors.toggleColor = Engine::Color(0, 1, 0, 1);
    toggle.disabledColors.toggleColor = Engine::Color(1, 0, 0, 1);
    o.SetActive(true);
    Run(0.05f);
    ASSERT_TRUE(toggle.GetState()) << "vibration is on by default";
    EXPECT_NEAR(toggle.action->GetPositionX(), Entities::ButtonToggle::toggleOnXPos, 1e-3f);

    std::vector<const char*> heard;
    struct Ear {
        std::vector<const char*>* heard;
        void On() { heard->push_back("on"); }
        void Off() { heard->push_back("off"); }
    } ear{&heard};
    // Subscribed only after the toggle was enabled, so the list holds just what the two taps
    // raise: off, then on.
    Events::ToggleButtonOn += {&ear, &Ear::On};
    Events::ToggleButtonOff += {&ear, &Ear::Off};
    Tap(toggle);
    // The state and the device setting change within the tap itself. The knob needs frames to
    // slide, which is why its position is checked only after Run.
    EXPECT_FALSE(toggle.GetState());
    EXPECT_EQ(Tolvar::Vibration::GetState(), Tolvar::Vibration::State::Disabled);
    Run(0.4f);
    EXPECT_NEAR(toggle.action->GetPositionX(), Entities::ButtonToggle::toggleOffXPos, 1e-3f);
    EXPECT_EQ(toggle.action->GetColor(), Engine::Color(1, 0, 0, 1)) << "the knob takes the off colour";
    Tap(toggle);
    Run(0.4f);
    EXPECT_TRUE(toggle.GetState());
    EXPECT_NEAR(toggle.action->GetPositionX(), Entities::ButtonToggle::toggleOnXPos, 1e-3f);
    EXPECT_EQ(heard, (std::vector<const char*>{"off", "on"}));
    Events::ToggleButtonOn -= {&ear, &Ear::On};
    Events::ToggleButtonOff -= {&ear, &Ear::Off};
}
