// The crazy boost: when it is offered, the first one free (and stored as used), then only through
// the rewarded advert, which pays nothing when it is unavailable or closed early; a granted boost
// launches the user's car.
#include "game/managers/crazy_boost_manager.h"

#include <string>
#include <vector>

#include "framework/managers/storage_manager.h"
#include "framework/services/adverts/adverts.h"
#include "game/events/events.h"
#include "tests/game/managers/boost_fixture.h"

namespace {

using namespace BoostTest;
using Managers::CrazyBoostManager;
using Tolvar::Incentivized;

// Takes the place of the advert service. Showing an advert merely records its tag and keeps the
// completion, so the test decides when the advert closes and whether it pays.
struct CrazyBoost : World {
    std::vector<std::string> asked;
    Incentivized::Completion pending;
    bool available = true;

    void SetUp() override {
        World::SetUp();
        // Clears earlier handlers before adding new ones; otherwise the handlers of a previous
        // test, which captured its fixture, could still be called.
        Incentivized::ResetForTests();
        Incentivized::isAvailable += [this](const std::string&) { return available; };
        Incentivized::show += [this](const std::string& tag, Incentivized::Completion done) {
            asked.push_back(tag);
            pending = std::move(done);
        };
        // The player has to be listening for a granted boost to reach the car and raise its launch
        // count.
        player->Subscribe();
    }
    void TearDown() override {
        // Done while the player still exists, since World::TearDown drops the manager's pointer to
        // it and the scene goes soon after.
        player->Unsubscribe();
        Incentivized::ResetForTests();
        World::TearDown();
    }
};

}  // namespace

TEST_F(CrazyBoost, TheFirstIsFreeThenTheAdvertMustPayOut) {
    std::vector<bool> granted;
    auto done = [&](bool g) { granted.push_back(g); };
    ASSERT_TRUE(CrazyBoostManager::IsFreeCrazyBoostAvailable());  // the setting's default
    CrazyBoostManager::Take(done);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(car->launches, 1);
    EXPECT_FALSE(CrazyBoostManager::IsFreeCrazyBoostAvailable());
    // Stored: a restart keeps the free boost used.
    Engine::Prefs::Close();
    Engine::Prefs::Open(prefs.string());
    EXPECT_FALSE(CrazyBoostManager::IsFreeCrazyBoostAvailable());

    // launches is the running total after each row, not the row's own gain. The free boost made it
    // 1, the watched advert makes it 2, and the other two rows must leave it there.
    const struct {
        const char* how;
        bool available, rewarded;
        int launches;
    } cases[] = {
        {"watched to the end", true, true, 2},
        {"closed early", true, false, 2},
        {"no advert to show", false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        available = c.available;
        asked.clear();
        // Without this, a completion left by the previous row would satisfy the check below even
        // if no new advert had been shown.
        pending = nullptr;
        granted.clear();
        CrazyBoostManager::Take(done);
        if (c.available) {
            EXPECT_EQ(asked, std::vector<std::string>{"ad_rewarded_crazy_boost"});
            // The paying row expects 2 - 1 = 1 here and the one closed early expects 2, so a boost
            // granted before the advert closes is caught.
            EXPECT_EQ(car->launches, c.launches - (c.rewarded ? 1 : 0));  // nothing before it closes
            ASSERT_TRUE(pending);
            pending(c.rewarded);
        }
        EXPECT_EQ(car->launches, c.launches);
        // The callback must have run exactly once, with false when no advert could be shown, so
        // that the caller is never left waiting.
        EXPECT_EQ(granted, std::vector<bool>{c.rewarded});
    }
}

TEST_F(CrazyBoost, ItIsOfferedOnlyWhereTheSettingsAllow) {
    const struct {
        const char* why;
        int level;
        bool enabled, boosted, offered;
    } cases[] = {
        {"from its level", 2, true, false, true},          {"below its level", 1, true, false, false},
        {"the tutorial", 0, true, false, false},           {"switched off", 3, false, false, false},
        {"the car boosted already", 3, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each row sets all three conditions again, because the level and the settings are shared
        // and would otherwise keep the previous row's values.
        Managers::LevelsManager::currentLevelIndex = c.level;
        settings->isCrazyBoostEnabled = c.enabled;
        car->isBoosted = c.boosted;
        EXPECT_EQ(CrazyBoostManager::IsCanShowCrazyBoost(), c.offered);
    }
    settings->isCrazyBoostEnabled = true;
    car->isBoosted = false;
}

TEST_F(CrazyBoost, WithoutTheFreeSettingTheFirstNeedsTheAdvertToo) {
    // The store is empty at this point, so the free boost has not been used and the setting alone
    // makes it unavailable.
    settings->isShowCrazyBoostFirstTimeForFree = false;
    EXPECT_FALSE(CrazyBoostManager::IsFreeCrazyBoostAvailable());
    // Called without a callback. The stored completion is never run, so the advert counts as still
    // open and the car must not have launched.
    CrazyBoostManager::Take();
    EXPECT_EQ(asked, std::vector<std::string>{"ad_rewarded_crazy_boost"});
    EXPECT_EQ(car->launches, 0);
    settings->isShowCrazyBoostFirstTimeForFree = true;
}
