// Adverts: the flow without a binding and with a kit, the advert switch, and the desktop's
// house adverts: a card that counts down on the frame clock, a close button that appears when
// it may, rewarded adverts that pay only when watched to the end, the tags the settings serve.
#include <gtest/gtest.h>

#include "engine/ui/sprites.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/adverts/house_advert_card.h"
#include "services_fixture.h"

using namespace ServicesTest;
using Desktop::HouseAdvertCard;
using Desktop::HouseAdverts;

// With no slot bound, Show returns false but still runs its completion, and a rewarded request
// answers false. A caller can therefore put its next step in the completion alone and never
// stalls. Both completions have run by the time ran is compared, so they are called synchronously.
TEST_F(ServicesWorld, AdvertsWithoutABindingCompleteAtOnceAndRaiseNothing) {
    std::string ran;
    EXPECT_FALSE(Interstitial::Show("ad_interstitial_store", [&] { ran += "interstitial "; }));
    Incentivized::Show("ad_rewarded_revive", [&](bool rewarded) { ran += rewarded ? "paid " : "unpaid "; });
    Banner::Show();
    EXPECT_EQ(ran, "interstitial unpaid ");
    EXPECT_FALSE(Interstitial::IsAvailable("ad_interstitial_store"));
    EXPECT_FALSE(Incentivized::IsAvailable("ad_rewarded_revive"));
    EXPECT_EQ(heard, "");
}

// The test plays the part of the kit: its slots store the completion they are handed, so the test
// decides when the advert ends and can look at the events while it is still on screen.
TEST_F(ServicesWorld, AdvertsThroughAKitRaiseShowedThenHiddenThenContinue) {
    bool kitShows = false;
    Interstitial::Completion kept;
    // The slot's return value decides who continues. On false, Show runs the action itself and
    // raises no event; on true, the action waits until the stored completion is called. The
    // completion kept from the refused request is never called, and the second request overwrites
    // it.
    Interstitial::show += [&](const std::string&, Interstitial::Completion done) {
        kept = std::move(done);
        return kitShows;
    };
    Incentivized::Completion paid;
    bool rewardedReady = false;
    // Availability has its own slot. While it answers false, the show slot is not reached, so paid
    // stays empty and must not be called before the second request.
    Incentivized::isAvailable += [&](const std::string&) { return rewardedReady; };
    Incentivized::show += [&](const std::string&, Incentivized::Completion done) { paid = std::move(done); };
    std::string ran;
    auto action = [&] { ran += "continued "; };

    // The kit cannot show one: the same as no binding.
    EXPECT_FALSE(Interstitial::Show("t", action));
    EXPECT_EQ(ran + heard, "continued ");
    ran.clear();
    kitShows = true;
    EXPECT_TRUE(Interstitial::Show("t", action));
    EXPECT_EQ(ran + "| " + heard, "| AdShowed ");
    kept();
    EXPECT_EQ(ran + "| " + heard, "continued | AdShowed AdHidden ");

    // Rewarded: not available decides before anything is requested.
    heard.clear();
    ran.clear();
    Incentivized::Show("r", [&](bool rewarded) { ran += rewarded ? "paid " : "unpaid "; });
    EXPECT_EQ(ran + "| " + heard, "unpaid | ");
    rewardedReady = true;
    Incentivized::Show("r", [&](bool rewarded) { ran += rewarded ? "paid " : "unpaid "; });
    EXPECT_EQ(heard, "AdShowed ");  // right after the request, while it runs
    // The kit's answer is passed on to the caller unchanged, and the unpaid entry in ran is left
    // from the earlier refusal.
    paid(true);
    EXPECT_EQ(ran + "| " + heard, "unpaid paid | AdShowed AdHidden ");
}

// ChangeState and ToggleState both store the new state and raise its event, while asking for the
// state already in force raises nothing. SetState does neither, which is why the Disabled stored
// before it is what comes back after the restart. Loading that state is silent too: heard gains
// only the toggle's event.
TEST_F(ServicesWorld, TheAdvertSwitchIsStoredAndAnnounced) {
    Ad::Initialize();
    Events::ApplicationLoaded.Call();
    EXPECT_EQ(Ad::GetState(), Ad::State::Enabled);
    EXPECT_EQ(Ad::ChangeState(Ad::State::Enabled), Ad::State::Enabled);
    EXPECT_EQ(Ad::ChangeState(Ad::State::Disabled), Ad::State::Disabled);
    EXPECT_EQ(heard, "AdDisabled ");
    Ad::SetState(Ad::State::Enabled);  // the field only
    Restart();
    Ad::Initialize();
    Events::ApplicationLoaded.Call();
    EXPECT_EQ(Ad::GetState(), Ad::State::Disabled);
    EXPECT_EQ(Ad::ToggleState(), Ad::State::Enabled);
    EXPECT_EQ(heard, "AdDisabled AdEnabled ");
    // Enabled is stored as 0, so the default of -1 tells a stored Enabled from a missing key.
    EXPECT_EQ(Managers::StorageManager::GetInt("states.ad", -1), 0);
}

// Two thresholds are in play: the close button appears after 0.25 s, but the reward needs the full
// 1 s. Closing between the two is allowed and pays nothing.
TEST_F(ServicesWorld, HouseRewardedPaysWhenWatchedToTheEndNotWhenClosedEarly) {
    settings.houseAdverts.rewardedSeconds = 1.0f;
    settings.houseAdverts.rewardedCloseAfterSeconds = 0.25f;
    HouseAdverts::Bind();
    // 30 frames are 0.5 s, past the close threshold but short of the end; 70 frames are about 1.17
    // s, past both.
    const struct {
        int framesBeforeClosing;  // at 60 frames a second
        bool paid;
    } cases[] = {{30, false}, {70, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesBeforeClosing);
        heard.clear();
        // A vector rather than a single bool, so that a completion called twice, or not at all,
        // fails the comparison as well.
        std::vector<bool> results;
        ASSERT_TRUE(Incentivized::IsAvailable("ad_rewarded_revive"));
        Incentivized::Show("ad_rewarded_revive", [&](bool rewarded) { results.push_back(rewarded); });
        HouseAdvertCard* card = HouseAdvertCard::Showing();
        ASSERT_NE(card, nullptr);
        EXPECT_FALSE(card->CloseVisible());
        EXPECT_FALSE(Incentivized::IsAvailable("ad_rewarded_revive"));  // one card at a time
        Frames(c.framesBeforeClosing);
        EXPECT_TRUE(card->CloseVisible());
        // Watched is read before the tap because closing takes the card down, and the pointer
        // should not be used after that.
        EXPECT_EQ(card->Watched(), c.paid);
        Tap(*card->CloseButton());
        EXPECT_EQ(HouseAdvertCard::Showing(), nullptr);
        EXPECT_EQ(results, std::vector<bool>{c.paid});
        EXPECT_EQ(heard, "AdShowed AdHidden ");
    }
}

// The 0.5 s countdown lasts 30 frames. After 20 frames about 0.17 s remain and the card cannot be
// closed; the further 15 bring it to 35 frames, past the end. CloseButton has to return an object
// even while the button is hidden, since the test taps it in both states.
TEST_F(ServicesWorld, HouseInterstitialCanBeClosedOnlyWhenItsCountdownEnds) {
    settings.houseAdverts.interstitialSeconds = 0.5f;
    HouseAdverts::Bind();
    int continued = 0;
    EXPECT_TRUE(Interstitial::Show("ad_interstitial_store", [&] { ++continued; }));
    HouseAdvertCard* card = HouseAdvertCard::Showing();
    ASSERT_NE(card, nullptr);
    Frames(20);
    EXPECT_FALSE(card->CloseVisible());
    EXPECT_GT(card->Remaining(), 0.0f);
    // The card takes every tap: the close button's corner with no button there does nothing.
    Tap(*card->CloseButton());
    EXPECT_EQ(continued, 0);
    Frames(15);
    EXPECT_TRUE(card->CloseVisible());
    Tap(*card->CloseButton());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(heard, "AdShowed AdHidden ");
}

// A trailing star matches any tag that starts with the text before it, even with nothing after it,
// so ad_interstitial_ is served but ad_interstitia, one character short, is not. A tag without a
// star must match in full. Both advert types answer from the same list.
TEST_F(ServicesWorld, HouseAdvertsServeTheSettingsTagsWhileSwitchedOn) {
    settings.houseAdverts.tags = {"ad_interstitial_*", "ad_rewarded_revive"};
    HouseAdverts::Bind();
    const struct {
        const char* tag;
        bool served;
    } cases[] = {
        {"ad_interstitial_store", true}, {"ad_interstitial_", true},          {"ad_rewarded_revive", true},
        {"ad_rewarded_revive_2", false}, {"ad_rewarded_free_upgrade", false}, {"ad_interstitia", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Interstitial::IsAvailable(c.tag), c.served);
        EXPECT_EQ(Incentivized::IsAvailable(c.tag), c.served);
    }
    // Switched off (--no-adverts): nothing is served, every caller continues at once.
    HouseAdverts::SetEnabled(false);
    int continued = 0;
    EXPECT_FALSE(Interstitial::Show("ad_interstitial_store", [&] { ++continued; }));
    // The weights tell the outcomes apart: one continued interstitial plus one unpaid answer gives
    // 2, while a paid answer would give 11.
    Incentivized::Show("ad_rewarded_revive", [&](bool rewarded) { continued += rewarded ? 10 : 1; });
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(HouseAdvertCard::Showing(), nullptr);
    EXPECT_EQ(heard, "");
}

// The source is asked by tag, and an empty name from it means falling back on the picture named in
// the settings. Sprites are compared by address, so car has to stay valid after Star is added.
TEST_F(ServicesWorld, TheHouseAdvertShowsTheGamesPictureElseTheSettingsOne) {
    Engine::Texture texture;
    texture.Resize(4, 4);
    Engine::Sprite& car = Engine::Sprites::Add("CarRed", texture);
    Engine::Sprite& star = Engine::Sprites::Add("Star", texture);
    settings.houseAdverts.picture = "Star";
    // With no wait before closing, a single frame is enough for the button to take the tap.
    settings.houseAdverts.rewardedCloseAfterSeconds = 0.0f;
    HouseAdverts::Bind();
    HouseAdverts::SetPictureSource([](const std::string& tag) {
        return tag == "ad_rewarded_claim_new_car" ? std::string("CarRed") : std::string();
    });
    const struct {
        const char* tag;
        const Engine::Sprite* picture;
    } cases[] = {{"ad_rewarded_claim_new_car", &car}, {"ad_rewarded_revive", &star}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The completion is empty here, so closing the card must cope with having nobody to tell.
        Incentivized::Show(c.tag, {});
        ASSERT_NE(HouseAdvertCard::Showing(), nullptr);
        EXPECT_EQ(HouseAdvertCard::Showing()->PictureSprite(), c.picture);
        Frame();
        Tap(*HouseAdvertCard::Showing()->CloseButton());
    }
    // The sprite registry is static and would carry these names into later tests.
    Engine::Sprites::Clear();
}

// The panel has to lie wholly inside the screen, touching the edges at most, for tall, wide and
// small sizes alike.
TEST_F(ServicesWorld, HouseAdvertCardFitsPortraitAndLandscapeScreens) {
    HouseAdverts::Bind();
    const struct {
        int width, height;
    } screens[] = {{540, 960}, {1080, 2400}, {960, 540}, {1920, 1080}, {2400, 1080}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Engine::Screen::SetSize(s.width, s.height);
        EXPECT_TRUE(Interstitial::Show("ad_interstitial_store", [] {}));
        HouseAdvertCard* card = HouseAdvertCard::Showing();
        ASSERT_NE(card, nullptr);
        // The card is given a frame at the new size before its rectangle is read.
        Frame();
        Engine::SceneObject* panel = nullptr;
        // The panel is found by its object name among the card's direct children, so renaming it
        // or nesting it deeper fails the assertion below.
        for (Engine::Transform* child : card->GetTransform().Children())
            if (child->Object().Name() == "panel")
                panel = &child->Object();
        ASSERT_NE(panel, nullptr);
        const Engine::Rect r = Engine::RectTransform::Of(*panel).ScreenRect();
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(s.width));
        EXPECT_LE(r.y + r.height, static_cast<float>(s.height));
        // Closes without waiting for the countdown. Only one card can show at a time, so leaving
        // it open would make the next size's Show fail.
        card->Close();
    }
    // The screen size is static, so it is put back for the tests that follow.
    Engine::Screen::SetSize(540, 960);
}
