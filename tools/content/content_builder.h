#pragma once
// Builds the whole resource folder from the content sources.
#include <filesystem>

namespace Tolvar::Tools {

struct BuildOptions {
    std::filesystem::path contentDir;
    std::filesystem::path outputDir;
    bool quiet = false;
};

// Throws ContentError for a bad source; returns the number of files written.
size_t BuildContent(const BuildOptions& options);

}  // namespace Tolvar::Tools
