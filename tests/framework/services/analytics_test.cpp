// Analytics: the level and stage events reach the slots and, on a desktop, the JSON-lines log in
// the data folder (rotated at its cap); the catalogue's events and parameters, its failures,
// and a bad catalogue file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/helpers/data_error.h"
#include "framework/services/analytics/analytics.h"
#include "framework/services/analytics/desktop_analytics.h"

using namespace Tolvar;
using nlohmann::json;
using Tolvar::Desktop::AnalyticsLog;
namespace fs = std::filesystem;

namespace {

// One parameter has no value and the other four cover a string, an integer, a fraction and a
// boolean. The second event has no parameters at all, which the failure cases rely on.
constexpr const char* kCatalogue = R"(events:
  - id: car_unlocked
    name: Car unlocked
    parameters:
      - {name: car}
      - {name: source, value: factory}
      - {name: count, value: 3}
      - {name: share, value: 2.5}
      - {name: first, value: true}
  - id: store_opened
    name: Store opened
)";

// Holds the pointers raised with each request. They point at the catalogue's own events, so they
// are not freed here and mean nothing once the catalogue is reset.
std::vector<AnalyticsEvent*> requested;

// Gives each test a resource root holding the catalogue and a separate, empty data folder for the
// log, both under one temporary directory.
class AnalyticsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, so it is wiped before use in case an earlier run left something there.
        root = fs::temp_directory_path() / ("tolvar-analytics-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The folder must exist before Catalogue writes into it: an ofstream does not create
        // directories and fails silently.
        fs::create_directories(root / "res/Settings");
        fs::create_directories(root / "data");
        Catalogue(kCatalogue);
        Engine::Application::SetPersistentDataPath((root / "data").string());
        requested.clear();
        // The unary plus turns the lambda into a plain function pointer. It can capture nothing,
        // which is why requested lives at namespace scope.
        Events::AnalyticsRequest += +[](AnalyticsEvent* e) { requested.push_back(e); };
    }
    // The services and resources keep static state that outlives the fixture, so it is reset here
    // along with the files it came from.
    void TearDown() override {
        Analytics::ResetForTests();
        AnalyticsLog::ResetForTests();
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    void Catalogue(const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the root is set. Opening it truncates, so a second call replaces the catalogue.
        std::ofstream(root / "res/Settings/settings.analytics.yaml") << text;
        Engine::Resources::SetRoot((root / "res").string());
    }
    // Reads the log back one JSON object per line. A missing file gives an empty list, and a torn
    // line makes the parser throw. The time differs from run to run, so it is checked to be an
    // integer and then removed, letting callers compare the rest of the line whole.
    static std::vector<json> Lines(const std::string& path) {
        std::vector<json> lines;
        std::ifstream in(path);
        for (std::string text; std::getline(in, text);) {
            json line = json::parse(text);
            EXPECT_TRUE(line["time"].is_number_integer()) << text;
            line.erase("time");
            lines.push_back(line);
        }
        return lines;
    }

    fs::path root;
};

}  // namespace

// Every case raises one event and compares the entire line, so an extra member fails too. Stage
// reports carry the stage number but not the level they were raised with, and their score is 0
// because the stage events bring none.
TEST_F(AnalyticsWorld, LevelAndStageEventsBecomeReports) {
    Desktop::BindAnalytics();
    const struct {
        const char* name;
        std::function<void()> raise;
        const char* line;  // "" : nothing reported
    } cases[] = {
        {"level started", [] { Events::LevelStarted.Call(4); }, R"({"report":"level_started","level":4})"},
        {"won with 3 stars", [] { Events::LevelSucceed.Call(4, 3); },
         R"({"report":"level_completed","level":4,"score":3})"},
        {"failed", [] { Events::LevelFailed.Call(5, 0); },
         R"({"report":"level_failed","level":5,"score":0})"},
        {"level finished", [] { Events::LevelFinished.Call(4); }, ""},
        {"stage started", [] { Events::StageStarted.Call(4, 2); }, R"({"report":"stage_started","stage":2})"},
        {"stage won", [] { Events::StageSucceed.Call(4, 2); },
         R"({"report":"stage_completed","stage":2,"score":0})"},
        {"stage failed", [] { Events::StageFailed.Call(4, 3); },
         R"({"report":"stage_failed","stage":3,"score":0})"},
        {"stage finished", [] { Events::StageFinished.Call(4, 3); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case without a file leaves only its own report to read. It also means the
        // log must be able to create its file again after it has been removed.
        fs::remove(AnalyticsLog::Path());
        c.raise();
        const std::vector<json> lines = Lines(AnalyticsLog::Path());
        if (*c.line == '\0') {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], json::parse(c.line));
        }
    }
    EXPECT_TRUE(requested.empty()) << "progress is not a catalogue event";
}

// Initialize alone, without the desktop binding, leaves the reports with no receiver: raising the
// events is harmless and no log file is created.
TEST_F(AnalyticsWorld, UnboundReportsAreDropped) {
    Analytics::Initialize();
    Events::LevelStarted.Call(1);
    Events::LevelSucceed.Call(1, 2);
    EXPECT_FALSE(fs::exists(AnalyticsLog::Path()));
}

// A line takes at least 45 bytes, so 30 of them come to over 1350, more than the 800 the two files
// may hold together. The log therefore has to rotate repeatedly and let the oldest reports go.
TEST_F(AnalyticsWorld, TheLogIsRotatedAtItsCap) {
    Desktop::BindAnalytics();
    AnalyticsLog::SetMaxBytesForTests(400);
    for (int level = 1; level <= 30; ++level) Events::LevelStarted.Call(level);
    const std::vector<json> older = Lines(AnalyticsLog::PreviousPath()), newer = Lines(AnalyticsLog::Path());
    EXPECT_LE(fs::file_size(AnalyticsLog::Path()), 400u);
    EXPECT_LE(fs::file_size(AnalyticsLog::PreviousPath()), 400u);
    // Both must hold lines before front and back are called on them, which is undefined on an
    // empty vector.
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    // The newest reports are whole and in order across the two files.
    EXPECT_EQ(newer.back()["level"], 30);
    // Consecutive levels across the file boundary show that no report is lost or written twice
    // when the log rotates.
    EXPECT_EQ(older.back()["level"].get<int>() + 1, newer.front()["level"].get<int>());
}

TEST_F(AnalyticsWorld, ALogThatCannotBeWrittenIsReportedOnceAndPlayGoesOn) {
    Desktop::BindAnalytics();
    // A regular file in place of the folder makes every write beneath it fail whatever the user's
    // rights are, which a read-only folder would not do for root.
    std::ofstream(root / "blocked") << "a file where the data folder should be";
    Engine::Application::SetPersistentDataPath((root / "blocked").string());
    Engine::Log::ClearCaptured();
    EXPECT_NO_THROW({
        Events::LevelStarted.Call(1);
        Events::LevelFailed.Call(1, 0);
    });
    const std::string log = Engine::Log::Captured();
    EXPECT_NE(log.find("analytics: "), std::string::npos) << log;
    // Equal first and last positions mean a single occurrence. The check above is needed as well,
    // since with no occurrence both searches return npos and would compare equal.
    EXPECT_EQ(log.find("analytics: "), log.rfind("analytics: ")) << "once: " << log;
}

TEST_F(AnalyticsWorld, CatalogueEventsAndParameters) {
    // Initialize has not been called, so GetEvent has to load the catalogue on first use. It
    // returns a reference to the shared event, not a copy, as the checks after the send confirm.
    AnalyticsEvent& unlocked = Analytics::GetEvent("car_unlocked");
    EXPECT_EQ(unlocked.name, "Car unlocked");
    // The file's values, typed.
    EXPECT_EQ(unlocked.GetParameter("car"), AnalyticsValue{});
    EXPECT_EQ(unlocked.GetParameter("source"), AnalyticsValue{std::string("factory")});
    EXPECT_EQ(unlocked.GetParameter("count"), AnalyticsValue{int64_t{3}});
    EXPECT_EQ(unlocked.GetParameter("share"), AnalyticsValue{2.5});
    EXPECT_EQ(unlocked.GetParameter("first"), AnalyticsValue{true});

    // Shared: a value set for one sender is there for the next.
    Analytics::SendEventWithParameter("car_unlocked", "car", 7);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0], &unlocked);
    EXPECT_EQ(Analytics::GetEvent("car_unlocked").GetParameter("car"), AnalyticsValue{int64_t{7}});
    EXPECT_EQ(unlocked.ToJson()["parameters"]["car"], 7);
    Analytics::SendEvent("store_opened");
    EXPECT_EQ(requested.size(), 2u);

    // Unknown events and unknown parameters both throw out_of_range. The messages are compared in
    // full, markup included, so changing their wording breaks this test.
    const struct {
        std::function<void()> call;
        const char* message;
    } failures[] = {
        {[] { Analytics::SendEvent("garage_opened"); }, "There is no event with id: garage_opened"},
        {[] { Analytics::SendEventWithParameter("car_unlocked", "colour", "red"); },
         "Event parameter with name <b>colour</b> did not found"},
        {[] { (void)Analytics::GetEvent("store_opened").GetParameter("level"); },
         "Event with name <b>level</b> did not found"},
    };
    for (const auto& f : failures) {
        // Catching by hand allows the text to be checked; an exception of another type escapes and
        // fails the test.
        try {
            f.call();
            ADD_FAILURE() << "no error for " << f.message;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), f.message);
        }
    }
    // The two are the earlier successful sends. The unknown parameter is refused before the
    // request is raised, not after.
    EXPECT_EQ(requested.size(), 2u) << "a failed send raises nothing";
}

// Paths count from zero, and a duplicate is blamed on the later entry, so the second use of an id
// is events[1]. The event with a title also lacks a name, yet the title is what gets reported:
// unknown members are found before empty ones. A missing name is reported as empty.
TEST_F(AnalyticsWorld, BadCataloguesNameTheFileAndTheField) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"events: [{id: a, name: A}, {id: a, name: B}]\n",
         "Settings/settings.analytics: field 'events[1].id': \"a\" is used by an earlier event"},
        {"events: [{id: a, name: A, parameters: [{name: x}, {name: x}]}]\n",
         "field 'events[0].parameters[1].name'"},
        {"events: [{id: a, name: A, parameters: [{name: x, value: [1, 2]}]}]\n",
         "field 'events[0].parameters[0].value': expects a string"},
        {"events: [{id: a, title: A}]\n", "field 'events[0].title': no such member"},
        {"events: [{id: a}]\n", "field 'events[0].name': is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both the parsed catalogue and the loaded resources are dropped before the new text is
        // written, otherwise a case could be answered from the previous one.
        Analytics::ResetForTests();
        Engine::Resources::Reset();
        Catalogue(c.text);
        try {
            Analytics::Initialize();
            // FAIL returns from the whole test, so the first catalogue wrongly accepted ends the
            // loop.
            FAIL() << "no error";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
