/*
 * Forwards each phase to the base, then raises the matching screen event, so the base's locking,
 * unlocking or teardown is done before listeners run.
 */
#include "framework/presentations/screen.h"

#include "framework/events/events.h"

namespace Tolvar::Screens {

void Screen::OnStartShowing() {
    Presentation::OnStartShowing();
    Events::ScreenStartShowing.Call(this);
}

void Screen::OnFinishShowing() {
    Presentation::OnFinishShowing();
    Events::ScreenFinishShowing.Call(this);
    // Follows the object event and carries just the class name; disableAnalyticsEvents mutes this
    // one alone.
    if (!disableAnalyticsEvents) Events::ScreenShowed.Call(ClassName());
}

void Screen::OnStartHiding() {
    Presentation::OnStartHiding();
    Events::ScreenStartHidding.Call(this);
}

void Screen::OnFinishHiding() {
    Presentation::OnFinishHiding();
    Events::ScreenFinishHidding.Call(this);
    if (!disableAnalyticsEvents) Events::ScreenHidden.Call(ClassName());
}

}  // namespace Tolvar::Screens
