#pragma once
// The executable's frame loop: platform (window, offscreen or headless), scene, renderer.
#include <cstdint>
#include <string>

#include "framework/services/desktop_bindings.h"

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
    std::string resources;  // resource folder (else $TOLVAR_RESOURCE_ROOT, else the build's)
    std::string prefs;      // preference store file (else the user's data folder)
    int width = 540, height = 960;
    Desktop::Options services;  // --no-adverts, --remote-parameters
    // The simulated player.
    bool autoplay = false;
    bool neverLift = false;  // --autoplay never-lift: the careless policy
    bool acceptScenarios = false;  // --autoplay scenarios: it takes the scenarios' offers
    long levels = 0;         // stop after this many ended attempts (0: never)
    std::string report;      // one JSON line per ended attempt
    long startLevel = -1;    // the stored level number to start from (-1: as saved)
    bool quiet = false;      // no progress lines
    // Frame statistics: the overlay from the start (F3 toggles it), and a JSON summary at exit.
    bool stats = false;
    std::string statsReport;
};

// Parses the command line; false (after printing why) on a bad option. Sets `exitNow` for --help.
bool ParseGameOptions(int argc, char** argv, GameOptions& out, bool& exitNow);
// Runs until quit or the frame count; returns the process exit code.
int RunGame(const GameOptions& options);

}  // namespace Tolvar
