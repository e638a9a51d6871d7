/*
 * Turns the string messages of native plug-ins into typed event calls, and provides lookup over
 * the event registry. ReceiveMessage picks a handler by method name; most handlers split the
 * payload into Fields, and field 0 selects the event to call. Product ids pass through
 * TrimProductId on the way, so the package identifier has to be set before purchase messages
 * arrive or the prefix stays on. Events are called synchronously, so subscribers have run by the
 * time a handler returns, and what they throw comes back through ReceiveMessage.
 */
#include "framework/events/events.h"

#include <stdexcept>
#include <vector>

#include "engine/core/log.h"

namespace Tolvar {

namespace {

// A function-local static is built on first use, so the string is ready even if another static's
// initialiser asks for it.
std::string& PackageIdentifierStorage() {
    static std::string identifier;
    return identifier;
}

// Fields of a message; a missing field reads as empty, as does an empty payload's field 0.
struct Fields {
    // Splits without copying, so the text must outlive this object. Empty fields are kept:
    // "A|b||c" gives "A", "b", "" and "c", and "A|" gives two fields. At least one part is always
    // stored, because the push comes before the test for a further bar.
    explicit Fields(std::string_view text) {
        size_t start = 0;
        while (true) {
            const size_t bar = text.find('|', start);
            parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
    }
    std::string_view operator[](size_t i) const { return i < parts.size() ? parts[i] : std::string_view(); }
    // Tells a missing field from one that is present but empty, which operator[] cannot do.
    size_t Count() const { return parts.size(); }
    std::vector<std::string_view> parts;
};

// Folds only the letters A to Z, so the result does not depend on the locale; other bytes must
// match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Accepts just the two words, in any letter case. Surrounding spaces are not trimmed, so " true"
// throws, as do "1" and an empty field.
bool ParseBoolean(std::string_view text) {
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

// Fields have no gaps, so testing the highest index a message needs covers the lower ones too.
// "ValidProductReceived|id|x" has three fields, fails the test for index 3 and is logged.
bool HasField(const Fields& f, size_t index, std::string_view handler) {
    if (index < f.Count()) return true;
    Engine::Log::Warning("events: ", handler, " message \"", f[0], "\" lacks field ", index, "; ignored");
    return false;
}

}  // namespace

// The array is expanded from the same list that declares the events. It is static, so the returned
// span stays valid for the rest of the run.
std::span<IEvent* const> Events::Members() {
    static IEvent* const members[] = {TOLVAR_FRAMEWORK_EVENTS(TOLVAR_LIST_EVENT)};
    return members;
}

// A linear, case-sensitive scan of the whole list, so a caller that needs an event often should
// keep the pointer.
IEvent* Events::Find(std::string_view name) {
    for (IEvent* e : Members())
        if (e->Name() == name) return e;
    return nullptr;
}

// Each Call returns only after its subscribers have run, so all PreReset work is finished before
// Reset begins. An exception from a subscriber skips the remaining phases.
void Events::RequestReset() {
    PreReset.Call();
    Reset.Call();
    PostReset.Call();
}

void Events::SetPackageIdentifier(std::string identifier) { PackageIdentifierStorage() = std::move(identifier); }
const std::string& Events::PackageIdentifier() { return PackageIdentifierStorage(); }

std::string Events::TrimProductId(std::string_view productId) {
    std::string result(productId);
    const std::string& id = PackageIdentifier();
    // Without this exit the prefix would be a lone ".", and every dot would be cut from the id.
    if (id.empty()) return result;
    const std::string prefix = id + ".";
    // The search resumes at the place of the cut, so adjacent repeats go too: with identifier
    // "app", "app.app.coins" becomes "app.coins" and then "coins".
    for (size_t at = result.find(prefix); at != std::string::npos; at = result.find(prefix, at))
        result.erase(at, prefix.size());
    return result;
}

// Field 0 is compared exactly, including letter case; any other value calls no event and logs
// nothing.
void Events::OnNotifications(const std::string& parameters) {
    const Fields f(parameters);
    if (f[0] == "Accepted") NotificationsPermissionsAccepted.Call();
    else if (f[0] == "Rejected") NotificationsPermissionsRejected.Call();
}

void Events::OnPrivacy(const std::string& parameters) {
    const Fields f(parameters);
    if (f[0] == "Accepted") PrivacyAccepted.Call();
    else if (f[0] == "Rejected") PrivacyRejected.Call();
}

void Events::OnPromotion(const std::string& parameters) {
    const Fields f(parameters);
    if (f[0] == "Showed") {
        // A missing field ends in an exception here, whereas OnPurchase and OnRestore drop such a
        // message after the warning.
        if (!HasField(f, 1, "OnPromotion")) throw std::invalid_argument("OnPromotion: \"Showed\" needs field 1");
        PromotionShowed.Call(ParseBoolean(f[1]));
    } else if (f[0] == "Hidden") {
        PromotionHidden.Call();
    } else if (f[0] == "Failed") {
        PromotionFailed.Call();
    }
}

void Events::OnPurchase(const std::string& parameters) {
    const Fields f(parameters);
    if (f[0] == "Succeed") {
        PurchaseSucceed.Call();
    } else if (f[0] == "Failed") {
        PurchaseFailed.Call();
    } else if (f[0] == "Cancelled") {
        PurchaseCancelled.Call();
    } else if (f[0] == "InvalidProductReceived") {
        // The trimmed id is a temporary that lives until Call returns, so a subscriber that wants
        // to keep it must copy the string.
        if (HasField(f, 1, "OnPurchase")) PurchaseInvalidProductReceived.Call(TrimProductId(f[1]));
    } else if (f[0] == "ValidProductReceived") {
        // Index 3 is the last one read, so this single test covers all three arguments. Only the
        // product id is trimmed; the other two fields are passed on as received.
        if (HasField(f, 3, "OnPurchase"))
            PurchaseValidProductReceived.Call(TrimProductId(f[1]), std::string(f[2]), std::string(f[3]));
    }
}

void Events::OnRestore(const std::string& parameters) {
    const Fields f(parameters);
    if (f[0] == "Succeed") {
        if (HasField(f, 1, "OnRestore")) RestoreSucceed.Call(TrimProductId(f[1]));
    } else if (f[0] == "Failed") {
        RestoreFailed.Call();
    }
}

// Compares the whole parameter without splitting it, so "Succeed|x" matches nothing here, while
// OnPurchase would still accept it by its field 0.
void Events::OnShare(const std::string& parameter) {
    if (parameter == "Succeed") ShareSucceed.Call();
    else if (parameter == "Failed") ShareFailed.Call();
    else if (parameter == "Cancelled") ShareCancelled.Call();
}

// True means that a handler with this name was run, not that the payload led to an event: a known
// method with an unrecognised field 0 also returns true.
bool Events::ReceiveMessage(std::string_view method, const std::string& payload) {
    struct Route {
        std::string_view name;
        void (Events::*handler)(const std::string&);
    };
    // A new plug-in message needs a row here besides its handler; without the row ReceiveMessage
    // returns false for it.
    static constexpr Route routes[] = {
        {"OnNotifications", &Events::OnNotifications}, {"OnPrivacy", &Events::OnPrivacy},
        {"OnPromotion", &Events::OnPromotion},         {"OnPurchase", &Events::OnPurchase},
        {"OnRestore", &Events::OnRestore},             {"OnShare", &Events::OnShare},
    };
    for (const Route& r : routes) {
        if (r.name != method) continue;
        (this->*r.handler)(payload);
        return true;
    }
    return false;
}

}  // namespace Tolvar
