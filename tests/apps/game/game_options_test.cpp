// The executable's frame statistics options: parsed, and a headless run writes its summary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "apps/game/game_loop.h"

namespace fs = std::filesystem;

TEST(GameOptions, StatsReportIsWrittenAtExit) {
    // The process id in the name keeps two simultaneous runs from sharing a report or deleting
    // each other's files.
    const fs::path dir = fs::temp_directory_path() / ("tolvar-options-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string report = (dir / "stats.json").string();
    const std::string prefs = (dir / "prefs.sqlite").string();
    // The frame count is a separate argument after its flag, as are both paths. The pointers from
    // c_str() stay valid through the run because report and prefs are constant and outlive the
    // array.
    const char* argv[] = {"tolvar_game", "--headless", "--deterministic", "--frames", "120", "--quiet",
                          "--no-adverts", "--stats", "--stats-report", report.c_str(), "--prefs", prefs.c_str()};
    Tolvar::GameOptions options;
    bool exitNow = false;
    // std::size counts the 12 entries at compile time, so argc follows any change to the list.
    ASSERT_TRUE(Tolvar::ParseGameOptions(static_cast<int>(std::size(argv)), const_cast<char**>(argv), options, exitNow));
    EXPECT_TRUE(options.stats);
    EXPECT_EQ(options.statsReport, report);
    ASSERT_EQ(Tolvar::RunGame(options), 0);
    std::ifstream in(report);
    ASSERT_TRUE(in.good()) << report;
    const nlohmann::json summary = nlohmann::json::parse(in);
    EXPECT_EQ(summary.at("frames").get<int>(), 120);
    fs::remove_all(dir);
}
