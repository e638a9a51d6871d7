// Every shipped level played headless and deterministic by the careful
// simulated player completes its track; the careless one that never lifts the finger crashes on
// the levels whose bends demand braking. Each level is its own test (and process).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Play(int level, bool neverLift) {
    const fs::path dir = fs::temp_directory_path() /
                         ("tolvar-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    fs::create_directories(dir);
    const fs::path report = dir / "report.jsonl";
    // The executable itself, as the play command runs it; 240 s of play at most (a car stuck
    // against the scenery would otherwise wait for a restart that only the screens will offer).
    const std::string command =
        std::string(TOLVAR_BINARY_DIR) + "/apps/game/tolvar_game --headless --deterministic" +
        " --quiet --frames 14400 --levels 1 --start-level " + std::to_string(level) + " --autoplay" +
        (neverLift ? " never-lift" : "") + " --prefs " + (dir / "prefs.sqlite").string() + " --report " +
        report.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(report);
    std::string line;
    std::getline(in, line);
    fs::remove_all(dir);
    return line;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};
class CarelessLevel : public ::testing::TestWithParam<int> {};

int Field(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 4));
}

// A careful drive keeps the load in the bed: most of it reaches the factory.
TEST_P(ShippedLevel, TheCarefulPlayerCompletesTheTrackWithMostOfItsLoad) {
    const std::string line = Play(GetParam(), false);
    EXPECT_NE(line.find("\"result\": \"won\""), std::string::npos) << line;
    const int kept = Field(line, "kept"), total = Field(line, "total");
    EXPECT_GT(total, 0) << line;
    EXPECT_GT(2 * kept, total) << line;
    EXPECT_GE(Field(line, "stars"), 1) << line;
}

// Driving the player line through the coin rows of the straights collects them.
TEST(AutoplayReport, AWonAttemptCountsTheCoinsCollected) {
    const std::string line = Play(1, false);
    const size_t at = line.find("\"coins\": ");
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_GT(std::stoi(line.substr(at + 9)), 0) << line;
}

// A steady finger on level 8's long straights fills the hold-boost gauge: the careful player
// drives a boost where the road ahead can take it, and still wins.
TEST(AutoplayReport, TheCarefulPlayerDrivesAHoldBoostWhereTheRoadAllows) {
    const std::string line = Play(8, false);
    EXPECT_NE(line.find("\"result\": \"won\""), std::string::npos) << line;
    EXPECT_GE(Field(line, "boosts"), 1) << line;
}

// The tutorial level: the pause comes, the simulated player lifts as the instruction says, the
// car comes to rest in the stop zone, and the level is won.
TEST(AutoplayTutorial, TheCarefulPlayerStopsInTheZoneAndFinishes) {
    const std::string line = Play(0, false);
    EXPECT_NE(line.find("\"result\": \"won\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"tutorial\": \"completed\""), std::string::npos) << line;
}

TEST_P(CarelessLevel, NeverLiftingCrashes) {
    const std::string line = Play(GetParam(), true);
    EXPECT_NE(line.find("\"result\": \"failed\""), std::string::npos) << line;
}

// Every shipped level: the careful player reads bends, crests and jumps ahead and brakes before
// them, so each track can be won. (Marginal blocks flip with small changes of timing: 6 wedged
// for a while after the loading screen came, 18 after the cars' hulls; both drive through now.)
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, 33));

// The levels where never lifting crashes (or wedges, or falls off) the careless car: braking
// matters there. On 1, 2, 3, 10, 11 and 12 the careless car scrapes round the bends along the
// barriers and carries on; on 8 and 20 too since its hold boosts (a finger never lifted fills
// the gauge again and again from level 6 on) carry it through where it used to fall or wedge.
// The boosted runs add 9, 14, 18 and 23 to the list. 4 and 5 were stuck on a barrier while the
// ground slab's collider was made anew every few frames; refitted in place, the car carries on.
INSTANTIATE_TEST_SUITE_P(Levels, CarelessLevel,
                         ::testing::Values(6, 7, 9, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27,
                                           28, 29, 30, 31, 32));

}  // namespace
