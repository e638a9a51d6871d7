#pragma once
// The executable's frame loop: platform (window, offscreen or headless), scene, renderer.
#include <cstdint>
#include <string>

namespace Tolvar {

struct GameOptions {
    bool headless = false;
    long frames = -1;  // -1: until quit
    bool deterministic = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string screenshot;     // PNG of the last frame
    std::string screenshotDir;  // with screenshotEvery: numbered PNGs
    long screenshotEvery = 0;
    std::string logFile;
    int width = 540, height = 960;
};

// Parses the command line; false (after printing why) on a bad option. Sets `exitNow` for --help.
bool ParseGameOptions(int argc, char** argv, GameOptions& out, bool& exitNow);
// Runs until quit or the frame count; returns the process exit code.
int RunGame(const GameOptions& options);

}  // namespace Tolvar
