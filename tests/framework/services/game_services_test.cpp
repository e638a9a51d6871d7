// Game services: when a connection is attempted (the automatic one only once), the reports'
// outcomes, and the desktop's local services keeping the standings in an SQLite file in the
// data folder (best scores, across runs, a corrupt file moved aside).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/services/bridge/not_implemented.h"
#include "framework/services/purchases/desktop_game_services.h"
#include "framework/services/purchases/desktop_settings.h"
#include "framework/services/purchases/game_services.h"
#include "framework/services/purchases/game_services_store.h"
#include "game/boot/game_registration.h"
#include "services_fixture.h"

using namespace ServicesTest;
using Desktop::DesktopGameServices;
using Desktop::Dialog;
using Result = Services::Result;

namespace {

// Adds a network that can be switched off and a platform that signs in as told. The services keep
// static state, so they are reset before and after each test, on top of what the base fixture
// does.
class GameServices : public ServicesWorld {
protected:
    void SetUp() override {
        ServicesWorld::SetUp();
        Application::RegisterGame();  // the shipped content names the game's settings classes
        ResetGameServices();
        Desktop::DesktopSettings::UseForTests(&desktop);
        BindNetwork();
        // The plus turns the lambda into a plain function pointer, which is possible because it
        // captures nothing.
        Events::ServicesConnectionStateChanged += +[] { heard += "StateChanged "; };
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the services are reset while the desktop settings,
        // handed over by address, are still in place.
        ResetGameServices();
        Desktop::DesktopSettings::UseForTests(nullptr);
        ServicesWorld::TearDown();
    }
    void BindNetwork() {
        // Reads online at each question, so a test can cut the network after binding. The answers
        // are 2 for connected and 0 for none.
        Internet::reachability += [this] { return online ? 2 : 0; };
    }
    static void ResetGameServices() {
        Services::ResetForTests();
        DesktopGameServices::ResetForTests();
    }
    // A platform whose sign-in answers as told (or later, when `answerLater`).
    void BindPlatform() {
        Services::Initialize();
        Services::authenticate += [this](const Services::Done& answer) {
            ++attempts;
            if (answerLater)
                pending = answer;
            else
                answer(signInWorks);
        };
        Services::reportScore += [this](const std::string& id, int64_t value, const Services::Done& done) {
            reports.push_back(id + "=" + std::to_string(value));
            done(true);
        };
        Services::reportProgress += [this](const std::string& id, float value, const Services::Done& done) {
            reports.push_back(id + "=" + std::to_string(static_cast<int>(value)));
            done(true);
        };
    }
    // Reports to the first leaderboard, the one with the id "levels". The callback writes to a
    // local, so it has to run during the call; "none" shows that it did not.
    std::string Leaderboard(int64_t value) {
        std::string result = "none";
        Services::UpdateLeaderboard(0, value,
                                    [&](Result r) { result = r == Result::Succeed ? "Succeed" : "Failed"; });
        return result;
    }

public:
    // Public because the table of cases reaches these through a GameServices reference. A test
    // body is a derived class, and it may not use protected members through a reference to its
    // base.
    Desktop::DesktopSettings desktop;
    bool online = true;
    bool signInWorks = true;
    bool answerLater = false;
    Services::Done pending;
    int attempts = 0;
    std::vector<std::string> reports;
};

}  // namespace

TEST_F(GameServices, TheAutomaticConnectionIsTriedOnceTheManualOneAlways) {
    BindPlatform();
    signInWorks = false;
    EXPECT_EQ(Leaderboard(10), "Failed");
    EXPECT_EQ(Leaderboard(11), "Failed");
    EXPECT_EQ(attempts, 1) << "an automatic request does not try again";
    // One event for the one failed attempt: the second report is refused without a new attempt and
    // changes no state.
    EXPECT_EQ(heard, "StateChanged ");
    bool connected = true;
    Services::Connect([&](bool c) { connected = c; });
    EXPECT_EQ(attempts, 2) << "a manual one does";
    EXPECT_FALSE(connected);

    signInWorks = true;
    Services::ShowLeaderboards();  // manual as well
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(Services::IsConnected());
    EXPECT_EQ(Leaderboard(12), "Succeed");
    EXPECT_EQ(attempts, 3) << "connected: no new attempt";
    // The scores 10 and 11 were refused, not saved up: connecting later sends nothing on their
    // behalf.
    EXPECT_EQ(reports, std::vector<std::string>{"levels=12"});
}

TEST_F(GameServices, WhenAConnectionIsNotAttempted) {
    const struct {
        const char* name;
        std::function<void(GameServices&)> arrange;
        bool manual;
        int attempts;
        bool connected;
    } cases[] = {
        {"no network", [](GameServices& t) { t.online = false; }, true, 0, false},
        {"services not available", [](GameServices&) { Services::isAvailable += [] { return false; }; }, true,
         0, false},
        {"nothing bound to sign in", [](GameServices&) { Services::authenticate.Clear(); }, true, 0, false},
        {"already connected", [](GameServices&) { Events::ServicesConnected.Call(); }, false, 0, true},
        {"automatic while a sign-in is pending",
         [](GameServices& t) {
             // The row's own Connect makes the single attempt and leaves it open. The automatic
             // one that follows must not start another and is answered false at once.
             t.answerLater = true;
             Services::Connect();
         },
         false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the slots that the row before filled or cleared, so BindPlatform does not add a
        // second sign-in function that would double the count.
        ResetGameServices();
        online = true;
        answerLater = false;
        attempts = 0;
        BindPlatform();
        c.arrange(*this);
        // Starts as the opposite of what is expected, so a callback that does not run fails the
        // row.
        bool connected = !c.connected;
        Services::Connect(c.manual, [&](bool value) { connected = value; });
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(connected, c.connected);
    }
    // The pending sign-in answers later: the flags and the caller follow it.
    ASSERT_TRUE(pending);
    // Completes the sign-in that the last row left open, so that row has to stay the last one.
    pending(true);
    EXPECT_TRUE(Services::isServicesConnected);
    EXPECT_FALSE(Services::isServicesDisconnected);
}

TEST_F(GameServices, AchievementsReportAHundredByDefault) {
    BindPlatform();
    Result result = Result::None;
    Services::UpdateAchievement("first_win", [&](Result r) { result = r; });
    Services::UpdateAchievement("ten_levels", 40.0f, {});
    EXPECT_EQ(result, Result::Succeed);
    EXPECT_EQ(reports, (std::vector<std::string>{"first_win=100", "ten_levels=40"}));
    EXPECT_THROW(Services::Disconnect(), NotImplementedError);
    EXPECT_THROW(Services::UpdateLeaderboard(3, 1, {}), std::out_of_range);
    // The first achievement signs in and the second uses that connection, so two reports cost one
    // attempt.
    EXPECT_EQ(attempts, 1) << "a bad index asks nothing";
}

TEST_F(GameServices, TheDesktopKeepsTheBestScoresInTheDataFolder) {
    // The quote and the SQL in this name must be stored as plain text: the checks below expect the
    // same name back and a table that still holds its row.
    desktop.services.player = "Robert'); DROP TABLE leaderboards;--";
    DesktopGameServices::Bind();
    // After 10, the lower 5 changes nothing, 20 replaces it, and -3 again changes nothing. A
    // report that does not beat the best still succeeds, and the player keeps a single row.
    const struct {
        int64_t reported;
        int64_t best;
    } cases[] = {{10, 10}, {5, 10}, {20, 20}, {-3, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(Leaderboard(c.reported), "Succeed");
        const auto top = DesktopGameServices::Store()->Top("levels", 5);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].score, c.best);
        EXPECT_EQ(top[0].player, desktop.services.player);
    }
    EXPECT_EQ(Services::GetPlayerName(), desktop.services.player);
    EXPECT_TRUE(fs::exists(DataFile("services.sqlite")));

    // The next run finds them, and shows them on request.
    Restart();
    // The restart empties the network slot too, and the reset lets go of the store, so the 20
    // shown below can only come from the file.
    BindNetwork();
    ResetGameServices();
    DesktopGameServices::Bind();
    Services::ShowLeaderboards();
    EXPECT_EQ(Dialog::ShowingTitle(), "Leaderboards");
    EXPECT_EQ(DesktopGameServices::LeaderboardsText(), "levels:\n1. " + desktop.services.player + "  20");
    Result progress = Result::None;
    // Progress above a hundred is accepted but stored as 100.
    Services::UpdateAchievement("first_win", 150.0f, [&](Result r) { progress = r; });
    EXPECT_EQ(progress, Result::Succeed);
    EXPECT_FLOAT_EQ(DesktopGameServices::Store()->Progress("first_win", desktop.services.player), 100.0f);
}

TEST_F(GameServices, ACorruptStoreIsMovedAsideAndStartedFresh) {
    {
        // The block closes the file before the services open it, so all 8192 bytes are on the disk
        // by then.
        std::ofstream garbage(DataFile("services.sqlite"), std::ios::binary);
        garbage << std::string(8192, '\x5a');
    }
    DesktopGameServices::Bind();
    // Cleared after Bind, and the message is still found below: the file is opened when the first
    // report needs it, not when the slots are filled.
    Engine::Log::ClearCaptured();
    EXPECT_EQ(Leaderboard(7), "Succeed");
    const std::string log = Engine::Log::Captured();
    EXPECT_NE(log.find(DataFile("services.sqlite") + " is unusable"), std::string::npos) << log;
    int aside = 0;
    // The end of the new name is not fixed, so the file is looked for by its prefix. There must be
    // exactly one, with its old size.
    for (const auto& e : fs::directory_iterator(root / "data"))
        if (e.path().filename().string().rfind("services.sqlite.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(fs::file_size(e.path()), 8192u) << "kept as it was";
        }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(DesktopGameServices::Store()->Top("levels", 5).at(0).score, 7);
}

TEST_F(GameServices, AStoreThatCannotBeMadeFailsTheSignIn) {
    std::ofstream(root / "blocked") << "a file where the data folder should be";
    // The data path now names an ordinary file, and no file can be created beneath one. Bind
    // itself does not complain; the failure comes out as the answer to Connect.
    Engine::Application::SetPersistentDataPath((root / "blocked").string());
    DesktopGameServices::Bind();
    bool connected = true;
    Services::Connect([&](bool c) { connected = c; });
    EXPECT_FALSE(connected);
    EXPECT_TRUE(Services::isServicesDisconnected);
    EXPECT_EQ(Leaderboard(1), "Failed");
}
