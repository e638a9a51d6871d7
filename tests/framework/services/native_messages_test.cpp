// The platform's replies on their way to the "events" receiver: delivered on the main thread
// at an Update, whatever thread posted them, waiting while there is no receiver; a message of
// the wrong shape or whose handling fails is logged and ignored, never a crash.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"
#include "services_fixture.h"

using namespace ServicesTest;

TEST_F(ServicesWorld, NativeMessagesOfTheWrongShapeAreLoggedAndIgnored) {
    const struct {
        const char* method;
        const char* payload;
        const char* heard;   // what the message raised
        const char* logged;  // part of the warning, "" for none
    } cases[] = {
        {"OnPrivacy", "Accepted", "PrivacyAccepted ", ""},
        {"OnPromotion", "Showed|True", "PromotionShowed(true) ", ""},
        {"OnPromotion", "Hidden", "PromotionHidden ", ""},
        {"OnPromotion", "Showed", "", "carries 2 fields, this one 1"},
        {"OnPromotion", "Showed|maybe", "", "not recognized as a valid Boolean"},
        {"OnPromotion", "Hidden|later", "", "carries 1 field, this one 2"},
        {"OnPrivacy", "Accepted|yes|please", "", "carries 1 field, this one 3"},
        {"OnShare", "Succeed|x", "", "carries 1 field"},
        {"OnPurchase", "ValidProductReceived|id|title", "", "carries 4 fields, this one 3"},
        {"OnRestore", "Succeed", "", "carries 2 fields"},
        {"OnSomething", "Accepted", "", "no such method"},
        {"OnPrivacy", "", "", ""},          // unknown kinds pass silently
        {"OnPrivacy", "accepted", "", ""},  // field 0 is compared exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + "(" + c.payload + ")");
        heard.clear();
        Engine::Log::ClearCaptured();
        NativeMessages::Post(c.method, c.payload);
        EXPECT_NO_THROW(Frame());
        EXPECT_EQ(heard, c.heard);
        if (*c.logged)
            EXPECT_NE(Engine::Log::Captured().find(c.logged), std::string::npos) << Engine::Log::Captured();
        else
            EXPECT_EQ(Engine::Log::Captured(), "");
        EXPECT_EQ(NativeMessages::Queued(), 0u);
    }
}

TEST_F(ServicesWorld, NativeMessagesFromAnyThreadArriveOnTheMainThreadOnceTheReceiverExists) {
    static std::thread::id arrivedOn;
    Events::PrivacyRejected += +[] { arrivedOn = std::this_thread::get_id(); };
    scene.DestroyImmediate(*scene.Find(Events::instanceName));
    std::thread([] { NativeMessages::Post("OnPrivacy", "Rejected"); }).join();
    Frame();
    EXPECT_EQ(heard, "");  // no receiver yet: it waits
    EXPECT_EQ(NativeMessages::Queued(), 1u);
    scene.CreateObject(std::string(Events::instanceName)).AddComponent<Events>();
    Frame();
    EXPECT_EQ(heard, "PrivacyRejected ");
    EXPECT_EQ(arrivedOn, std::this_thread::get_id());
}
