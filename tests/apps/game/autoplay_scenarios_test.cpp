// The simulated player takes a special scenario's offer on a level that holds one, watches the
// offer's advert to its end, and plays the scenario through: the bank robbery's chase to the
// police yard, and the monster race in the stadium. Offers are made at once here (remote
// parameters without show delays); the race is reached with the bank's stop left out of a copy
// of the content, so the level's placeholder takes the race.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ScenarioRun {
    fs::path dir;
    explicit ScenarioRun(const std::string& name) {
        dir = fs::temp_directory_path() / ("tolvar-scenario-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "remote.json")
            << R"({"game_settings": {"scenariosStartShowDelay": 0, "scenariosShowDelay": 0}})";
    }
    ~ScenarioRun() { fs::remove_all(dir); }

    // The executable on level 9 (it holds a scenario placeholder) until its first attempt ends.
    std::string Play(const fs::path& resources) const {
        const fs::path report = dir / "report.jsonl";
        const std::string command =
            std::string(TOLVAR_BINARY_DIR) +
            "/apps/game/tolvar_game --headless --deterministic --quiet --frames 20000 "
            "--levels 1 --start-level 9 --autoplay scenarios --resources " +
            resources.string() + " --remote-parameters " + (dir / "remote.json").string() + " --prefs " +
            (dir / "prefs.sqlite").string() + " --report " + report.string() + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(report);
        std::string line;
        std::getline(in, line);
        return line;
    }
};

fs::path Built() {
    return fs::path(TOLVAR_BINARY_DIR) / "resources";
}

TEST(AutoplayScenarios, TheBankRobberyIsTakenAndDrivenToTheYard) {
    ScenarioRun run("bank");
    const std::string line = run.Play(Built());
    EXPECT_NE(line.find("\"scenario\": \"Bank\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"result\": \"won\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"bags\": {\"kept\": "), std::string::npos) << "the loot it got away with: " << line;
}

TEST(AutoplayScenarios, TheMonsterRaceIsTakenAndRaced) {
    ScenarioRun run("monster");
    // A copy of the content (links) without the bank's stop: the scenario blocks hold the race only.
    const fs::path resources = run.dir / "resources";
    for (const auto& e : fs::recursive_directory_iterator(Built())) {
        const fs::path to = resources / fs::relative(e.path(), Built());
        if (e.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(e.path(), to);
    }
    fs::remove(resources / "Data/Blocks/Scenarios/Scenario.Bank.json");
    const std::string line = run.Play(resources);
    EXPECT_NE(line.find("\"scenario\": \"Monster\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"result\": \"won\""), std::string::npos) << line;
}

}  // namespace
