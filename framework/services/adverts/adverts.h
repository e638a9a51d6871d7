#pragma once
// The publisher's adverts by placement tag: the banner, interstitials and rewarded adverts.
// Each operation goes through its slots; without a binding the banner does nothing, nothing is
// available, and a show calls its completion at once with "not shown", so every caller's
// continuation still runs.
//
// Interstitial::Show(tag, action): when bound, the kit is asked to show one for `tag` with a
// completion that raises AdHidden and then runs `action`; if the kit answers that it showed one,
// AdShowed is raised and Show returns true. Otherwise `action` runs at once and Show returns false.
//
// Incentivized::Show(tag, action): when IsAvailable(tag), the kit is asked to show one (if its
// show slot is bound) with a completion that raises AdHidden and then runs action(rewarded),
// and AdShowed is raised right after the request; otherwise action(false) runs at once. The
// caller grants the reward only when the action receives true.
#include <functional>
#include <string>

#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Banner {
public:
    static inline ActionSlot<void()> show;
    static inline ActionSlot<void()> hide;

    static void Show() { show(); }
    static void Hide() { hide(); }
    static void ResetForTests();
};

class Interstitial {
public:
    using Completion = std::function<void()>;
    // The kit shows one for the tag and answers whether it did; it runs the completion when
    // the advert closes.
    static inline QuerySlot<bool(const std::string& tag, Completion completion)> show;
    static inline QuerySlot<bool(const std::string& tag)> isAvailable;

    static bool Show(const std::string& tag, Completion action);
    static bool IsAvailable(const std::string& tag);
    static void ResetForTests();
};

class Incentivized {
public:
    using Completion = std::function<void(bool rewarded)>;
    static inline ActionSlot<void(const std::string& tag, Completion completion)> show;
    static inline QuerySlot<bool(const std::string& tag)> isAvailable;

    static void Show(const std::string& tag, Completion action);
    static bool IsAvailable(const std::string& tag);
    static void ResetForTests();
};

}  // namespace Tolvar
