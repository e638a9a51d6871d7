// The publisher's kit on a desktop and without one: the rate prompt, privacy consent asked on
// the first run and stored, dialogs one at a time, the operations that are not implemented,
// and the dependency records.
#include <gtest/gtest.h>

#include "framework/managers/storage_manager.h"
#include "framework/services/bridge/not_implemented.h"
#include "framework/services/desktop_bindings.h"
#include "services_fixture.h"

using namespace ServicesTest;
using Desktop::Dialog;
using Desktop::PrivacyConsent;

// Drives the publisher, privacy, alert and dependency services through their static calls, answers
// dialogs with taps, and compares the text that raised events add to `heard`. The reply to a tap
// is delivered at a frame, so Frame() stands between a tap and the check of `heard`. Stored
// answers outlive Restart(), which lets one test play several runs of the game.
TEST_F(ServicesWorld, TheRatePromptIsAnnouncedWithOrWithoutAKit) {
    Publisher::EnableAggressivePromotion();
    EXPECT_EQ(heard, "PublisherAggressivePromotionEnabled ");
    EXPECT_FALSE(Dialog::IsShowing());
    heard.clear();
    Desktop::BindPublisher();
    Publisher::EnableAggressivePromotion();
    Frame();
    EXPECT_EQ(Dialog::ShowingTitle(), "Enjoying the ride?");
    EXPECT_EQ(heard, "PublisherAggressivePromotionEnabled PromotionShowed(true) ");
    Tap(*Dialog::ButtonOf(1));  // later
    Frame();
    EXPECT_FALSE(Dialog::IsShowing());
    EXPECT_EQ(heard, "PublisherAggressivePromotionEnabled PromotionShowed(true) PromotionHidden ");
}

TEST_F(ServicesWorld, PrivacyIsAskedOnTheFirstRunAndTheAnswerKept) {
    EXPECT_FALSE(Permissions::IsPrivacySettingsAvailable());
    // With nothing bound, the availability query answers false while these two throw, so callers
    // have to ask for availability first.
    EXPECT_THROW(Permissions::HidePrivacySettings(), NotImplementedError);
    EXPECT_THROW(Permissions::IsPrivacySettingsAccepted(), NotImplementedError);
    Desktop::BindPrivacy();
    EXPECT_TRUE(Permissions::IsPrivacySettingsAvailable());
    Events::ApplicationStarted.Call();
    ASSERT_EQ(Dialog::ShowingTitle(), "Your privacy");
    Tap(*Dialog::ButtonOf(0));
    Frame();
    EXPECT_EQ(heard, "PrivacyAccepted ");
    // The stored answer is 0 for none, 1 for accepted and 2 for rejected, as the steps below show.
    EXPECT_EQ(PrivacyConsent::StoredAnswer(), 1);

    // The next start asks nothing; withdrawing the consent asks again at once.
    Restart();
    Desktop::BindPrivacy();
    Events::ApplicationStarted.Call();
    EXPECT_FALSE(Dialog::IsShowing());
    Permissions::ShowPrivacySettings();
    // The old answer is dropped as the dialog opens, not when the player replies: 1 becomes 0
    // here, and 2 only after the tap on button 1.
    EXPECT_EQ(PrivacyConsent::StoredAnswer(), 0);
    Tap(*Dialog::ButtonOf(1));
    Frame();
    // `heard` was not cleared and Restart() does not empty it, so it holds the events of both
    // runs.
    EXPECT_EQ(heard, "PrivacyAccepted PrivacyRejected ");
    EXPECT_EQ(PrivacyConsent::StoredAnswer(), 2);

    // With adverts off there is nothing to consent to.
    Managers::StorageManager::Remove(PrivacyConsent::answerKey);
    // The stored answer is gone before this restart, so the missing dialog below cannot be put
    // down to an earlier consent.
    Restart();
    Desktop::Configure({false, ""});
    Desktop::BindPrivacy();
    Events::ApplicationStarted.Call();
    EXPECT_FALSE(Dialog::IsShowing());
}

TEST_F(ServicesWorld, DialogsShowOneAtATimeInTheOrderAsked) {
    Desktop::BindAlert();
    Alert::Show("First", "one");
    Alert::Show("Second", "two");
    EXPECT_EQ(Dialog::ShowingTitle(), "First");
    // Counts only the dialogs behind the one on screen: two were asked for, so 1 is waiting.
    EXPECT_EQ(Dialog::Waiting(), 1u);
    EXPECT_EQ(Dialog::ButtonOf(1), nullptr);  // an alert has one button
    Tap(*Dialog::ButtonOf(0));
    // The next dialog opens within the tap itself; no frame is needed in between.
    EXPECT_EQ(Dialog::ShowingTitle(), "Second");
    Tap(*Dialog::ButtonOf(0));
    EXPECT_FALSE(Dialog::IsShowing());
    EXPECT_EQ(Dialog::Waiting(), 0u);
}

TEST_F(ServicesWorld, DependencyRecordsAfterLoadingNamesAreUnique) {
    using Managers::DependenciesManager;
    using Managers::Dependency;
    // The tag is set before the records are made, because it turns up as the name of the Publisher
    // record.
    settings.publisherTag = "tolvar-publisher";
    DependenciesManager::Initialize();
    // Initialize() alone leaves "services" out; the record appears once ApplicationLoaded is
    // raised.
    EXPECT_FALSE(DependenciesManager::IsDependencyIncluded("services"));
    Events::ApplicationLoaded.Call();
    const struct {
        const char* name;
        Dependency::Category category;
        const char* version;
    } cases[] = {{"tolvar-publisher", Dependency::Category::Publisher, "19.12.10"},
                 {"native-android", Dependency::Category::Native, "1.0"},
                 {"services", Dependency::Category::Services, "1.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT ends the test here if a record is missing, since GetDependencyByName throws for
        // an unknown name.
        ASSERT_TRUE(DependenciesManager::IsDependencyIncluded(c.name));
        EXPECT_EQ(DependenciesManager::GetDependencyByName(c.name).category, c.category);
        EXPECT_EQ(DependenciesManager::GetDependencyByName(c.name).version, c.version);
    }
    EXPECT_EQ(DependenciesManager::GetDependencyByName("tolvar-publisher").description,
              "Mobile games publisher.");
    EXPECT_THROW(DependenciesManager::AddDependency({"services"}), std::invalid_argument);
    EXPECT_THROW(DependenciesManager::GetDependencyByName("analytics"), std::out_of_range);
}
