/*
 * Writes game progress events to a size-capped log of JSON lines. BindAnalytics hooks handlers
 * onto the analytics events; each builds a small report and hands it to AnalyticsLog::Append,
 * which adds the time, rotates the file when needed and writes the line. The cap and the "already
 * reported" flag are shared by all calls, and file errors end in one warning instead of an
 * exception.
 */
#include "framework/services/analytics/desktop_analytics.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "framework/services/analytics/analytics.h"

namespace Tolvar::Desktop {

namespace fs = std::filesystem;

namespace {
size_t maxBytes = AnalyticsLog::defaultMaxBytes;
bool failureReported = false;

// The flag stays set until ResetForTests, so a full disk gives one warning and not one for every
// report.
void Report(const std::string& why) {
    if (failureReported)
        return;
    failureReported = true;
    Engine::Log::Warning("analytics: ", why, "; reports are not kept");
}
}  // namespace

std::string AnalyticsLog::Path() {
    return (fs::path(Engine::Application::PersistentDataPath()) / fileName).string();
}

std::string AnalyticsLog::PreviousPath() {
    return (fs::path(Engine::Application::PersistentDataPath()) / previousFileName).string();
}

void AnalyticsLog::Append(nlohmann::json report) {
    nlohmann::json line = {{"time", static_cast<int64_t>(std::time(nullptr))}};
    // update needs the report to be an object, and a "time" key in it would replace the one set
    // above.
    line.update(report);
    const std::string text = line.dump() + "\n";
    const std::string path = Path();
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    // exists clears an earlier error, so a folder that could not be created shows up when the file
    // is opened below.
    const auto size = fs::exists(path, error) ? fs::file_size(path, error) : 0;
    // With the default cap of 1048576, a file of 1048500 bytes and a line of 100 would reach
    // 1048600, so the file is rotated first. The size > 0 test lets a single line longer than the
    // cap go into an empty file.
    if (!error && size > 0 && size + text.size() > maxBytes) {
        fs::rename(path, PreviousPath(), error);
        if (error) {
            Report(path + " could not be rotated (" + error.message() + ")");
            // The report is dropped here, because appending anyway would let the file grow past
            // the cap.
            return;
        }
    }
    // Binary mode keeps "\n" one byte on Windows too, so text.size() matches what is added to the
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    // The flush pushes buffered bytes out, so a failed write is visible in the test that follows.
    out.flush();
    if (!out)
        Report(path + " cannot be written");
}

void AnalyticsLog::SetMaxBytesForTests(size_t bytes) {
    maxBytes = bytes;
}

void AnalyticsLog::ResetForTests() {
    maxBytes = defaultMaxBytes;
    failureReported = false;
}

void BindAnalytics() {
    Analytics::Initialize();
    using Json = nlohmann::json;
    Analytics::levelStarted += [](int32_t level) {
        AnalyticsLog::Append({{"report", "level_started"}, {"level", level}});
    };
    Analytics::levelSucceed += [](int32_t level, int32_t score) {
        AnalyticsLog::Append({{"report", "level_completed"}, {"level", level}, {"score", score}});
    };
    Analytics::levelFailed += [](int32_t level, int32_t score) {
        AnalyticsLog::Append({{"report", "level_failed"}, {"level", level}, {"score", score}});
    };
    Analytics::stageStarted += [](int32_t, int32_t stage) {
        AnalyticsLog::Append(Json{{"report", "stage_started"}, {"stage", stage}});
    };
    Analytics::stageSucceed += [](int32_t, int32_t stage) {
        // The event carries no score, so it is read from Analytics at the moment the stage ends;
        // the level argument is left out of stage reports.
        AnalyticsLog::Append({{"report", "stage_completed"}, {"stage", stage}, {"score", Analytics::score}});
    };
    Analytics::stageFailed += [](int32_t, int32_t stage) {
        AnalyticsLog::Append({{"report", "stage_failed"}, {"stage", stage}, {"score", Analytics::score}});
    };
    // Level and stage "finished" have no report of their own.
}

}  // namespace Tolvar::Desktop
