#pragma once
// One picture of every sprite in a resource folder, on a checkerboard, for looking at them.
#include <filesystem>

namespace Tolvar::Tools {

// Returns the number of sprites placed.
int WriteContactSheet(const std::filesystem::path& resources, const std::filesystem::path& outputPng);

}  // namespace Tolvar::Tools
