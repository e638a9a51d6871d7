// The analytics summary over a small log in the desktop's format, with lines that are not
// reports mixed in.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/analytics_summary/analytics_summary.h"

using Tolvar::Tools::AnalyticsSummary;

// Covers the counting rules on one log. Level 2 is tried three times, failing twice and then won,
// while level 3 is started and failed once; the stage reports must stay out of the level totals.
TEST(AnalyticsSummary, CountsLevelsAndFindsWherePlayersFail) {
    std::istringstream log(R"({"time": 1, "report": "level_started", "level": 1}
{"time": 2, "report": "level_completed", "level": 1, "score": 3}
{"time": 3, "report": "level_started", "level": 2}
{"time": 4, "report": "level_failed", "level": 2, "score": 0}
{"time": 5, "report": "level_started", "level": 2}
{"time": 6, "report": "level_failed", "level": 2, "score": 0}
{"time": 7, "report": "level_started", "level": 2}
{"time": 8, "report": "level_completed", "level": 2, "score": 1}
{"time": 9, "report": "level_started", "level": 3}
{"time": 10, "report": "level_failed", "level": 3, "score": 0}
{"time": 11, "report": "stage_failed", "stage": 4, "score": 0}
{"time": 12, "report": "stage_started", "stage": 4}
not json at all
{"time": 13, "report": "level_failed"}
{"time": 14, "report": "something_else", "level": 1}

{"time": 15, "report": "level_started", "level": 3)");
    AnalyticsSummary summary;
    summary.Read(log);
    // Ten level reports and two stage reports make 12. The blank line before the last one counts
    // neither as a report nor as skipped.
    EXPECT_EQ(summary.reports, 12);
    EXPECT_EQ(summary.skipped,
              4);  // garbage, a report without its level, an unknown report, a torn last line
    const auto totals = summary.Totals();
    // The torn last line would have been a sixth start, had it been counted.
    EXPECT_EQ(totals.started, 5);
    EXPECT_EQ(totals.won, 2);
    EXPECT_EQ(totals.failed, 3);
    // The stars are the score of the completed report.
    EXPECT_EQ(summary.levels.at(1).stars, 3);
    EXPECT_EQ(summary.stageFailures.at(4), 1);

    const std::string text = summary.Format();
    EXPECT_NE(text.find("levels started 5, won 2, failed 3"), std::string::npos) << text;
    // Ended attempts are wins plus failures. Level 2 with 2 of 3 comes ahead of level 3 with 1 of
    // 1, so a higher share of failures alone does not put a level first.
    EXPECT_NE(text.find("where players fail: level 2 (2 of 3 ended attempts), level 3 (1 of 1"),
              std::string::npos)
        << text;
    // The row reads level 2, 3 started, 1 won, 2 failed, and 2 / 3 rounded to 67%. The spaces are
    // part of the match, so changing a column width breaks it.
    EXPECT_NE(text.find("    2        3     1       2        67%"), std::string::npos) << text;
}

TEST(AnalyticsSummary, AnEmptyLogSaysSo) {
    std::istringstream log("");
    AnalyticsSummary summary;
    summary.Read(log);
    // The whole text is compared: with no levels there is neither a table nor a line on where
    // players fail.
    EXPECT_EQ(summary.Format(), "0 reports (0 lines skipped)\nlevels started 0, won 0, failed 0\n");
}
