// tolvar_analytics_summary [FILE...]: summarises the desktop's analytics log. Without files it
// reads analytics.1.jsonl and analytics.jsonl from the user's data folder (older first).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "tools/analytics_summary/analytics_summary.h"

int main(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help wins over any file names given before it, since nothing is read until all arguments
        // are seen.
        if (a == "--help" || a == "-h") {
            std::printf("usage: %s [analytics.jsonl ...]\n", argv[0]);
            return 0;
        }
        files.push_back(a);
    }
    const bool defaults = files.empty();
    if (defaults) {
        const std::filesystem::path data = Engine::Application::PersistentDataPath();
        // Either default file may be missing; only when both are does the tool give up.
        for (const char* name : {"analytics.1.jsonl", "analytics.jsonl"})
            if (std::filesystem::exists(data / name))
                files.push_back((data / name).string());
        if (files.empty()) {
            std::fprintf(stderr, "analytics: no analytics.jsonl in %s (play a level first)\n", data.c_str());
            return 1;
        }
    }
    // One summary takes in all files, so levels that appear in several of them are added together.
    Tolvar::Tools::AnalyticsSummary summary;
    for (const std::string& file : files) {
        std::ifstream in(file);
        // One unreadable file ends the run with status 1 before any table is printed, so a partial
        // summary can't be mistaken for a full one.
        if (!in) {
            std::fprintf(stderr, "analytics: cannot read %s\n", file.c_str());
            return 1;
        }
        summary.Read(in);
    }
    std::fputs(summary.Format().c_str(), stdout);
    return 0;
}
