#pragma once
// A quick look at a model file without the game: every piece drawn by a small software
// rasteriser (flat light, vertex colours, depth buffer), one cell per piece, into a PNG.
#include <filesystem>

namespace Tolvar::Tools {

// Returns the number of pieces drawn.
int WriteModelPreview(const std::filesystem::path& glb, const std::filesystem::path& outputPng);

}  // namespace Tolvar::Tools
