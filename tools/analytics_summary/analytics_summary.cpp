/*
 * Turns a stream of JSON lines into counts per level and per stage, then into a text report. Read
 * adds to the running counts, so several streams can go through one summary before Format is
 * called. Format takes its headline from Totals, which sums the per-level counts afresh, and
 * builds the table and the rankings from the same maps. Both maps are ordered by number, which
 * gives the rows their order.
 */
#include "tools/analytics_summary/analytics_summary.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <nlohmann/json.hpp>
#include <vector>

namespace Tolvar::Tools {

namespace {

// Accepts only JSON integers: 3 passes, while 3.0, "3" and a missing key return false and leave
// out untouched.
bool WholeNumber(const nlohmann::json& line, const char* key, int64_t& out) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_number_integer())
        return false;
    out = it->get<int64_t>();
    return true;
}

std::string Percent(int64_t part, int64_t whole) {
    // No attempts means no rate, and the check also avoids dividing by zero. One of three gives
    // "33%".
    if (whole == 0)
        return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%",
                  100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

}  // namespace

void AnalyticsSummary::Read(std::istream& lines) {
    for (std::string text; std::getline(lines, text);) {
        if (text.empty())
            continue;
        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // object and so counts as skipped. The checks below run in this order because looking up a
        // missing key on a const object is not allowed.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object() || !line.contains("report") || !line["report"].is_string()) {
            ++skipped;
            continue;
        }
        const std::string report = line["report"];
        int64_t level = 0, stage = 0, score = 0;
        bool known = true;
        // A known report name without a whole number falls through every branch to the last one
        // and ends up skipped. The number is checked before the map is indexed, because indexing
        // would create an entry for a level that was never reported.
        if (report == "level_started" && WholeNumber(line, "level", level))
            ++levels[level].started;
        else if (report == "level_completed" && WholeNumber(line, "level", level)) {
            // A win without a whole score still counts as a win, but adds no stars and so lowers
            // the average.
            ++levels[level].won;
            if (WholeNumber(line, "score", score))
                levels[level].stars += score;
        } else if (report == "level_failed" && WholeNumber(line, "level", level))
            ++levels[level].failed;
        else if (report == "stage_failed" && WholeNumber(line, "stage", stage))
            ++stageFailures[stage];
        else if (report != "stage_started" && report != "stage_completed")
            known = false;
        // Each non-empty line raises exactly one of the two counters. Started and completed stages
        // count as reports though nothing else is kept of them.
        ++(known ? reports : skipped);
    }
}

LevelCounts AnalyticsSummary::Totals() const {
    LevelCounts t;
    for (const auto& [level, c] : levels) {
        t.started += c.started;
        t.won += c.won;
        t.failed += c.failed;
        t.stars += c.stars;
    }
    return t;
}

std::string AnalyticsSummary::Format(int worstLevels) const {
    std::string out;
    char row[160];
    const LevelCounts t = Totals();
    std::snprintf(row, sizeof row, "%lld reports (%lld lines skipped)\n", static_cast<long long>(reports),
                  static_cast<long long>(skipped));
    out += row;
    std::snprintf(row, sizeof row, "levels started %lld, won %lld, failed %lld\n",
                  static_cast<long long>(t.started), static_cast<long long>(t.won),
                  static_cast<long long>(t.failed));
    out += row;
    if (levels.empty())
        return out;
    out += "\nlevel  started   won  failed  fail rate  stars per win\n";
    for (const auto& [level, c] : levels) {
        // Cutting the text to four characters truncates and does not round: 8 stars over 3 wins is
        // 2.666667 and shows as "2.66". A level without wins shows a dash, which also avoids
        // dividing by zero.
        const std::string stars =
            c.won ? std::to_string(static_cast<double>(c.stars) / static_cast<double>(c.won)).substr(0, 4)
                  : "-";
        // The fail rate is taken over ended attempts, not started ones: 3 wins and 1 failure give
        // 25%, however many attempts were begun.
        std::snprintf(row, sizeof row, "%5lld  %7lld  %4lld  %6lld  %9s  %13s\n",
                      static_cast<long long>(level), static_cast<long long>(c.started),
                      static_cast<long long>(c.won), static_cast<long long>(c.failed),
                      Percent(c.failed, c.won + c.failed).c_str(), stars.c_str());
        out += row;
    }
    // The map can't be reordered, so its entries are copied for ranking. They arrive in level
    // order and the stable sort keeps it among equal failure counts: with failures 2, 5, 2 on
    // levels 1, 2, 3 the order is 2, 1, 3.
    std::vector<std::pair<int64_t, LevelCounts>> worst(levels.begin(), levels.end());
    worst.erase(
        std::remove_if(worst.begin(), worst.end(), [](const auto& l) { return l.second.failed == 0; }),
        worst.end());
    std::stable_sort(worst.begin(), worst.end(),
                     [](const auto& a, const auto& b) { return a.second.failed > b.second.failed; });
    if (!worst.empty()) {
        out += "\nwhere players fail:";
        for (size_t i = 0; i < worst.size() && static_cast<int>(i) < worstLevels; ++i) {
            const LevelCounts& c = worst[i].second;
            // The comma goes before every entry but the first, so no separator trails at the end.
            std::snprintf(row, sizeof row, "%s level %lld (%lld of %lld ended attempts)", i ? "," : "",
                          static_cast<long long>(worst[i].first), static_cast<long long>(c.failed),
                          static_cast<long long>(c.won + c.failed));
            out += row;
        }
        out += "\n";
    }
    if (!stageFailures.empty()) {
        out += "failed stages:";
        for (const auto& [stage, count] : stageFailures) {
            std::snprintf(row, sizeof row, " %lld (%lld)", static_cast<long long>(stage),
                          static_cast<long long>(count));
            out += row;
        }
        out += "\n";
    }
    return out;
}

}  // namespace Tolvar::Tools
