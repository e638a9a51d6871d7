// The framework registry: its members, the reset cycle, and the native message handlers.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/events.h"

namespace {

using Tolvar::Events;

// Inserting the names into a set drops duplicates, so equal sizes prove that no two members share
// a name. Find hands back the address of the static member itself, which is why the results are
// compared as pointers, and a name without a member gives nullptr instead of an error. Adding or
// removing a member means changing the 94 here.
TEST(FrameworkRegistry, HoldsEveryMemberNamedAfterItself) {
    const auto members = Events::Members();
    EXPECT_EQ(members.size(), 94u);
    std::set<std::string> names;
    for (auto* e : members) names.insert(std::string(e->Name()));
    EXPECT_EQ(names.size(), members.size());
    EXPECT_EQ(Events::ApplicationPaused.Name(), "ApplicationPaused");
    EXPECT_EQ(Events::Find("PurchaseValidProductReceived"), &Events::PurchaseValidProductReceived);
    EXPECT_EQ(Events::Find("SpineEvent"), &Events::SpineEvent);
    EXPECT_EQ(Events::Find("NoSuchEvent"), nullptr);
    EXPECT_EQ(Events::instanceName, "events");
}

// Shared by the plain functions below, which are subscribed by address and so have no object to
// write to.
std::vector<std::string> order;
void Pre1() { order.push_back("pre1"); }
void Pre2() { order.push_back("pre2"); }
void Mid1() { order.push_back("reset1"); }
void Mid2() { order.push_back("reset2"); }
void Post1() { order.push_back("post1"); }

// The subscriptions are deliberately mixed up, with the PostReset handler first, so the expected
// list can only come out if RequestReset goes phase by phase. Within one phase the handlers run in
// the order they were added: pre1 before pre2, reset1 before reset2.
TEST(FrameworkRegistry, RequestResetRunsEachPhaseAcrossAllSubscribersInTurn) {
    Events::PostReset += &Post1;
    Events::Reset += &Mid1;
    Events::PreReset += &Pre1;
    Events::Reset += &Mid2;
    Events::PreReset += &Pre2;
    Events::RequestReset();
    EXPECT_EQ(order, (std::vector<std::string>{"pre1", "pre2", "reset1", "reset2", "post1"}));
}

// Records every event the native handlers can call, with its arguments.
struct Recorder {
    // Each handler appends one string, written the same way as the expected column of
    // messageCases, so a test can compare the whole list at once.
    std::vector<std::string> calls;
    void Add(std::string s) { calls.push_back(std::move(s)); }
    void Accepted() { Add("NotificationsPermissionsAccepted"); }
    void Rejected() { Add("NotificationsPermissionsRejected"); }
    void PrivacyOk() { Add("PrivacyAccepted"); }
    void PrivacyNo() { Add("PrivacyRejected"); }
    // The value is spelled out in lower case here, so the spelling used in the payload ("True",
    // "fALSe") can't leak into the comparison.
    void Showed(bool b) { Add(std::string("PromotionShowed(") + (b ? "true" : "false") + ")"); }
    void Hidden() { Add("PromotionHidden"); }
    void PromoFailed() { Add("PromotionFailed"); }
    void PSucceed() { Add("PurchaseSucceed"); }
    void PFailed() { Add("PurchaseFailed"); }
    void PCancelled() { Add("PurchaseCancelled"); }
    void Invalid(const std::string& id) { Add("PurchaseInvalidProductReceived(" + id + ")"); }
    // The arguments are joined in the order they arrive, so swapped parts of the payload would
    // change the string and fail the case.
    void Valid(const std::string& id, const std::string& t, const std::string& p) {
        Add("PurchaseValidProductReceived(" + id + "," + t + "," + p + ")");
    }
    void RSucceed(const std::string& id) { Add("RestoreSucceed(" + id + ")"); }
    void RFailed() { Add("RestoreFailed"); }
    void SSucceed() { Add("ShareSucceed"); }
    void SFailed() { Add("ShareFailed"); }
    void SCancelled() { Add("ShareCancelled"); }

    // Binds one method to each of the seventeen events. A message that reaches the wrong event
    // then shows up as a different string, and one that reaches two events as two entries.
    void SubscribeAll() {
        Events::NotificationsPermissionsAccepted += {this, &Recorder::Accepted};
        Events::NotificationsPermissionsRejected += {this, &Recorder::Rejected};
        Events::PrivacyAccepted += {this, &Recorder::PrivacyOk};
        Events::PrivacyRejected += {this, &Recorder::PrivacyNo};
        Events::PromotionShowed += {this, &Recorder::Showed};
        Events::PromotionHidden += {this, &Recorder::Hidden};
        Events::PromotionFailed += {this, &Recorder::PromoFailed};
        Events::PurchaseSucceed += {this, &Recorder::PSucceed};
        Events::PurchaseFailed += {this, &Recorder::PFailed};
        Events::PurchaseCancelled += {this, &Recorder::PCancelled};
        Events::PurchaseInvalidProductReceived += {this, &Recorder::Invalid};
        Events::PurchaseValidProductReceived += {this, &Recorder::Valid};
        Events::RestoreSucceed += {this, &Recorder::RSucceed};
        Events::RestoreFailed += {this, &Recorder::RFailed};
        Events::ShareSucceed += {this, &Recorder::SSucceed};
        Events::ShareFailed += {this, &Recorder::SFailed};
        Events::ShareCancelled += {this, &Recorder::SCancelled};
    }
};

// One native message: the method and payload are handed to ReceiveMessage as they stand, and at
// most one event may follow.
struct MessageCase {
    const char* method;
    const char* payload;
    const char* expected;  // "" when nothing is called
};

// The words are matched with their case, so "accepted" and "succeed" call nothing, while the
// boolean after "Showed" is read in any case. Handlers differ on extra parts: OnNotifications
// still accepts "Rejected|x", but OnShare ignores "Succeed|more". Product ids lose the package
// prefix, so "com.tolvar.drive.coins" arrives as "coins" and "other.noads" stays whole.
const MessageCase messageCases[] = {
    {"OnNotifications", "Accepted", "NotificationsPermissionsAccepted"},
    {"OnNotifications", "Rejected|x", "NotificationsPermissionsRejected"},
    {"OnNotifications", "accepted", ""},
    {"OnPrivacy", "Accepted", "PrivacyAccepted"},
    {"OnPrivacy", "Rejected", "PrivacyRejected"},
    {"OnPrivacy", "", ""},
    {"OnPromotion", "Showed|True", "PromotionShowed(true)"},
    {"OnPromotion", "Showed|fALSe", "PromotionShowed(false)"},
    {"OnPromotion", "Hidden", "PromotionHidden"},
    {"OnPromotion", "Failed", "PromotionFailed"},
    {"OnPurchase", "Succeed", "PurchaseSucceed"},
    {"OnPurchase", "Failed", "PurchaseFailed"},
    {"OnPurchase", "Cancelled", "PurchaseCancelled"},
    {"OnPurchase", "InvalidProductReceived|com.tolvar.drive.coins", "PurchaseInvalidProductReceived(coins)"},
    {"OnPurchase", "ValidProductReceived|com.tolvar.drive.noads|No ads|$1.99",
     "PurchaseValidProductReceived(noads,No ads,$1.99)"},
    {"OnPurchase", "ValidProductReceived|other.noads|T|P", "PurchaseValidProductReceived(other.noads,T,P)"},
    {"OnPurchase", "succeed", ""},
    {"OnRestore", "Succeed|com.tolvar.drive.vip", "RestoreSucceed(vip)"},
    {"OnRestore", "Failed", "RestoreFailed"},
    {"OnShare", "Succeed", "ShareSucceed"},
    {"OnShare", "Failed", "ShareFailed"},
    {"OnShare", "Cancelled", "ShareCancelled"},
    {"OnShare", "Succeed|more", ""},
    {"OnUnknown", "Succeed", ""},
};

// The package identifier has to be set before the messages are sent, because the purchase and
// restore rows expect ids already trimmed by it.
TEST(EventsReceiver, NativeMessagesCallTheirEvents) {
    Events::SetPackageIdentifier("com.tolvar.drive");
    Recorder recorder;
    recorder.SubscribeAll();
    Events receiver;
    for (const MessageCase& c : messageCases) {
        // Without this the calls of earlier rows would pile up and each comparison after the first
        // call would fail.
        recorder.calls.clear();
        receiver.ReceiveMessage(c.method, c.payload);
        // An empty expected text has to become an empty list; a list holding one empty string
        // would never equal a recorder that was not called.
        const std::vector<std::string> expected =
            std::string(c.expected).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected};
        EXPECT_EQ(recorder.calls, expected) << c.method << " " << c.payload;
    }
}

// What is removed is the identifier together with the dot after it, wherever it stands:
// "com.x.com.x.b" loses it twice and "pre.com.x.c" loses it in the middle. "com.xc" stays whole
// because no dot follows "com.x".
TEST(EventsReceiver, ProductIdLosesEveryPackagePrefix) {
    Events::SetPackageIdentifier("com.x");
    EXPECT_EQ(Events::TrimProductId("com.x.a"), "a");
    EXPECT_EQ(Events::TrimProductId("com.x.com.x.b"), "b");
    EXPECT_EQ(Events::TrimProductId("pre.com.x.c"), "pre.c");
    EXPECT_EQ(Events::TrimProductId("com.xc"), "com.xc");
}

// OnPromotion is called directly, so the exception is checked at the handler itself. The boolean
// is parsed before the event is called, so neither a bad word nor a missing part reaches a
// subscriber, which the empty recorder confirms.
TEST(EventsReceiver, ShowedWithoutABooleanFailsAndCallsNothing) {
    Recorder recorder;
    recorder.SubscribeAll();
    Events receiver;
    EXPECT_THROW(receiver.OnPromotion("Showed|maybe"), std::invalid_argument);
    EXPECT_THROW(receiver.OnPromotion("Showed"), std::invalid_argument);
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
