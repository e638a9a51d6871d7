// Every shipped level (the tutorial aside) played headless and deterministic by the careful
// simulated player completes its track; the careless one that never lifts the finger crashes on
// the levels whose bends demand braking. Each level is its own test (and process).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apps/game/game_loop.h"

namespace {

namespace fs = std::filesystem;

std::string Play(int level, bool neverLift) {
    const fs::path dir = fs::temp_directory_path() / ("tolvar-autoplay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Tolvar::GameOptions o;
    o.headless = true;
    o.deterministic = true;
    o.autoplay = true;
    o.neverLift = neverLift;
    o.levels = 1;
    o.quiet = true;
    o.startLevel = level;
    o.frames = 60 * 240;  // a stuck car would otherwise wait for ever
    o.prefs = (dir / "prefs.sqlite").string();
    o.report = (dir / "report.jsonl").string();
    EXPECT_EQ(Tolvar::RunGame(o), 0);
    std::ifstream in(o.report);
    std::string line;
    std::getline(in, line);
    fs::remove_all(dir);
    return line;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, TheCarefulPlayerCompletesTheTrack) {
    const std::string line = Play(GetParam(), false);
    EXPECT_NE(line.find("\"result\": \"won\""), std::string::npos) << line;
}

TEST_P(ShippedLevel, NeverLiftingCrashes) {
    const std::string line = Play(GetParam(), true);
    EXPECT_NE(line.find("\"result\": \"failed\""), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, 33));

}  // namespace
