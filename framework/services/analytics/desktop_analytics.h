#pragma once
// Analytics on a desktop: every report the platform's analytics would get is appended as one
// JSON line to "analytics.jsonl" in the user's data folder:
//   {"time": <UTC seconds>, "report": "level_started", "level": 3}
//   {"time": ..., "report": "level_completed", "level": 3, "score": 2}
//   {"time": ..., "report": "level_failed", "level": 4, "score": 0}
//   {"time": ..., "report": "stage_started" | "stage_completed" | "stage_failed", "stage": 1[, "score": 0]}
// Before a line would take the file past the size cap, the file becomes "analytics.1.jsonl"
// (replacing the previous one) and a new one starts, so the log never holds more than twice the
// cap. A file that cannot be written is reported once in the log; the game goes on.
// tools/analytics_summary reads these files.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace Tolvar::Desktop {

class AnalyticsLog {
public:
    static constexpr const char* fileName = "analytics.jsonl";
    static constexpr const char* previousFileName = "analytics.1.jsonl";
    static constexpr size_t defaultMaxBytes = 1024 * 1024;

    // Appends one report (the time is added).
    static void Append(nlohmann::json report);
    static std::string Path();
    static std::string PreviousPath();
    static void SetMaxBytesForTests(size_t bytes);
    static void ResetForTests();
};

// Binds the analytics slots to the log (the registration stage).
void BindAnalytics();

}  // namespace Tolvar::Desktop
