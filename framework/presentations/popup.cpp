/*
 * Runs the base step of each phase first and then raises the matching popup event, so listeners
 * see the buttons' lock state already updated.
 */
#include "framework/presentations/popup.h"

#include "framework/events/events.h"

namespace Tolvar::Popups {

void Popup::OnStartShowing() {
    Presentation::OnStartShowing();
    Events::PopupStartShowing.Call(this);
}

void Popup::OnFinishShowing() {
    Presentation::OnFinishShowing();
    Events::PopupFinishShowing.Call(this);
    if (!disableAnalyticsEvents) Events::PopupShowed.Call(ClassName());
}

void Popup::OnStartHiding() {
    Presentation::OnStartHiding();
    Events::PopupStartHidding.Call(this);
}

void Popup::OnFinishHiding() {
    Presentation::OnFinishHiding();
    // The base has already called Destroy here, so listeners get a popup whose node is down.
    Events::PopupFinishHidding.Call(this);
    if (!disableAnalyticsEvents) Events::PopupHidden.Call(ClassName());
}

}  // namespace Tolvar::Popups
