/*
 * Gives the content tests their folders and file access. The first call for the built resources
 * runs the whole content build, and later calls in the process reuse its folder, so tests should
 * only read there and put sources of their own in a separate TempDir. TOLVAR_SOURCE_DIR must be
 * defined when compiling.
 */
#pragma once
// Builds the real content once per test process into a temporary folder.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/content/content_builder.h"

namespace ContentTest {

// Asking for the same name again deletes what the folder held. The process id keeps tests running
// in parallel out of each other's folders.
inline std::filesystem::path TempDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tolvar_content_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline const std::filesystem::path& BuiltResources() {
    // A local static is set up once, even with several threads; if the build throws, the next call
    // tries again.
    static const std::filesystem::path dir = [] {
        auto d = TempDir("built");
        Tolvar::Tools::BuildContent({std::filesystem::path(TOLVAR_SOURCE_DIR) / "content", d, true});
        return d;
    }();
    return dir;
}

// A file that cannot be opened gives an empty result, not an error.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& p) {
    const auto bytes = ReadBytes(p);
    return {bytes.begin(), bytes.end()};
}

inline std::vector<std::filesystem::path> FilesWithSuffix(const std::filesystem::path& root,
                                                          const std::string& suffix) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string s = e.path().string();
        if (e.is_regular_file() && s.size() >= suffix.size() &&
            s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.path());
    }
    // Directory order is unspecified, so sorting keeps the order of checks the same between runs.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace ContentTest
