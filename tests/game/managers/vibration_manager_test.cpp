// Haptic pulses in answer to game events, and none while vibration is switched off.
#include "game/managers/vibration_manager.h"

#include <functional>
#include <vector>

#include "feedback_fixture.h"
#include "framework/events/events.h"
#include "framework/services/device/vibration.h"
#include "game/events/events.h"

namespace FeedbackTest {

using Style = Tolvar::Vibration::Style;
using Events = Tolvar::Application::Events;

class Pulses : public Feedback {
protected:
    void SetUp() override {
        Feedback::SetUp();
        // Removes the handlers already attached, so that the recorder added next is the only
        // receiver and each pulse is noted once.
        Tolvar::Vibration::vibrate.Clear();
        Tolvar::Vibration::vibrate += [this](Style s) { styles.push_back(s); };
    }
    std::vector<Style> styles;
};

TEST_F(Pulses, EachEventVibratesWithItsStyleAndNoneWhileSwitchedOff) {
    Tolvar::Vibration::ChangeState(Tolvar::Vibration::State::Enabled);
    // Switching vibration on can itself give a pulse, as the end of this test shows, and that one
    // must not be counted with the events.
    styles.clear();
    struct Case {
        const char* name;
        std::function<void()> raise;
        Style style;
    };
    const Case cases[] = {
        {"sand", [] { Events::PlayerCollisionWithSand.Call(); }, Style::Light},
        {"boost", [] { Events::PlayerCollisionWithBoost.Call(); }, Style::Light},
        {"tube", [] { Events::CargoCollisionWithTube.Call(1.2f); }, Style::Light},
        {"button", [] { Tolvar::Events::ButtonDown.Call(); }, Style::Light},
        {"coin", [] { Events::CoinCollected.Call(); }, Style::Light},
        {"crash", [] { Events::PlayerCrashed.Call(); }, Style::Medium},
        {"road", [] { Events::PlayerCollisionWithRoad.Call(); }, Style::Medium},
        {"ground", [] { Events::PlayerCollisionWithGround.Call(); }, Style::Medium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        styles.clear();
        c.raise();
        // Exactly one pulse per event. The check stops the test on failure because the next line
        // reads styles[0].
        ASSERT_EQ(styles.size(), 1u);
        EXPECT_EQ(styles[0], c.style);
    }
    Tolvar::Vibration::ChangeState(Tolvar::Vibration::State::Disabled);
    // Cleared after the switch, so the list holds only what the events cause while vibration is
    // off.
    styles.clear();
    // The same table is raised again, so an event added to it is tested in both settings.
    for (const Case& c : cases) c.raise();
    EXPECT_TRUE(styles.empty());
    // Switching it back on confirms with a heavy pulse.
    Tolvar::Vibration::ChangeState(Tolvar::Vibration::State::Enabled);
    // The list was still empty before the switch, so this one entry is the confirmation itself.
    // Its Heavy style appears in no row of the table, which sets it apart from an event's pulse.
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0], Style::Heavy);
}

}  // namespace FeedbackTest
