/*
 * Puts advert requests through replaceable slots and wraps the caller's continuation so that
 * AdHidden is raised before it runs. When no advert is shown for want of a binding or
 * availability, the continuation runs directly, without advert events.
 */
#include "framework/services/adverts/adverts.h"

#include "framework/events/events.h"

namespace Tolvar {

void Banner::ResetForTests() {
    show.Clear();
    hide.Clear();
}

bool Interstitial::Show(const std::string& tag, Completion action) {
    if (show.IsBound()) {
        Completion completion = [action] {
            Events::AdHidden.Call();
            if (action)
                action();
        };
        // A binding that answers false must not run the completion as well: the fallback below
        // runs the action, which would then run twice.
        if (show.AskOr(false, tag, completion)) {
            Events::AdShowed.Call();
            return true;
        }
    }
    if (action)
        action();
    return false;
}

bool Interstitial::IsAvailable(const std::string& tag) {
    return isAvailable.AskOr(false, tag);
}

void Interstitial::ResetForTests() {
    show.Clear();
    isAvailable.Clear();
}

void Incentivized::Show(const std::string& tag, Completion action) {
    if (!IsAvailable(tag)) {
        if (action)
            action(false);
        return;
    }
    // The action is captured by value because the advert may close long after this call has
    // returned.
    show(tag, [action](bool rewarded) {
        Events::AdHidden.Call();
        if (action)
            action(rewarded);
    });
    Events::AdShowed.Call();
}

bool Incentivized::IsAvailable(const std::string& tag) {
    return isAvailable.AskOr(false, tag);
}

void Incentivized::ResetForTests() {
    show.Clear();
    isAvailable.Clear();
}

}  // namespace Tolvar
