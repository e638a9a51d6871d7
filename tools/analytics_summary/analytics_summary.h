#pragma once
// Reads the JSON lines the desktop's analytics writes (framework/services/analytics/
// desktop_analytics.h) and counts, per level, the attempts started, won and failed, with the
// stars of the wins, and which levels and stages players fail most. Lines that are not
// reports are counted as skipped, never fatal.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

namespace Tolvar::Tools {

struct LevelCounts {
    int64_t started = 0;
    int64_t won = 0;
    int64_t failed = 0;
    int64_t stars = 0;  // the scores of the wins, summed
};

struct AnalyticsSummary {
    int64_t reports = 0;
    int64_t skipped = 0;
    std::map<int64_t, LevelCounts> levels;
    std::map<int64_t, int64_t> stageFailures;

    // Adds every line of the stream.
    void Read(std::istream& lines);
    LevelCounts Totals() const;
    // The summary as a short text table.
    std::string Format(int worstLevels = 5) const;
};

}  // namespace Tolvar::Tools
