#pragma once
// The .yaml sources of one content folder, sorted by name so every run visits them in the same order.
#include <filesystem>
#include <string>
#include <vector>

namespace Tolvar::Tools {

struct SourceFile {
    std::filesystem::path path;
    std::string displayName;  // relative to the content folder, e.g. "models/road.yaml"
    std::string stem;         // resource name, e.g. "road"
};

// Throws ContentError for a file whose name is not a safe resource name, or that is not .yaml.
std::vector<SourceFile> ListSources(const std::filesystem::path& contentDir, const std::string& folder);

}  // namespace Tolvar::Tools
