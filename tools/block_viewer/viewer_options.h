#pragma once
// The viewer's command line.
#include <string>
#include <vector>

namespace Tolvar::Tools {

struct ViewerOptions {
    std::string resources;          // empty: $TOLVAR_RESOURCE_ROOT, else the build's resource folder
    std::string path;               // "Data/Blocks/Base/Block.4" or "Prefabs/..."
    std::string out;                // PNG to write instead of opening a window
    std::string scheme;             // colour scheme name; empty: meadow when present
    int width = 960, height = 640;  // picture or window; with --all, one tile
    bool sizeGiven = false;
    bool all = false;
    bool list = false;
    bool label = false;
    bool help = false;
};

// Throws ViewerError naming the bad argument.
ViewerOptions ParseViewerOptions(const std::vector<std::string>& args);
const char* ViewerUsage();

}  // namespace Tolvar::Tools
