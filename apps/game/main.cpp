// The game executable: boots the engine and runs the frame loop until quit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"

namespace {
struct Options {
    bool headless = false;
    long frames = -1;  // -1: until quit
    bool deterministic = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string logFile;
};

void PrintUsage() {
    std::printf(
        "usage: tolvar_game [--headless] [--frames N] [--seed N] [--deterministic] [--log FILE]\n"
        "  --headless        no window and no GL\n"
        "  --frames N        run N frames and exit\n"
        "  --seed N          fixed random seed\n"
        "  --deterministic   fixed frame time (1/60 s) and seed 1 unless --seed is given\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto next = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", flag);
                std::exit(2);
            }
            return argv[++i];
        };
        if (!std::strcmp(a, "--headless")) o.headless = true;
        else if (!std::strcmp(a, "--frames")) o.frames = std::strtol(next(a), nullptr, 10);
        else if (!std::strcmp(a, "--seed")) {
            o.seed = std::strtoull(next(a), nullptr, 10);
            o.seedGiven = true;
        } else if (!std::strcmp(a, "--deterministic")) o.deterministic = true;
        else if (!std::strcmp(a, "--log")) o.logFile = next(a);
        else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            PrintUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown option %s\n", a);
            PrintUsage();
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;
    if (!options.logFile.empty()) Engine::Log::SetFile(options.logFile);
    Engine::Random::InitState(options.seedGiven ? options.seed : (options.deterministic ? 1 : 12345));
    Engine::Application::SetHeadless(true);

    Engine::Scene scene;
    Engine::Log::Info("tolvar: running ", options.frames < 0 ? std::string("until quit") : std::to_string(options.frames) + " frames");
    const float frameTime = 1.0f / 60.0f;
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        scene.RunFrame(frameTime);
        if (Engine::Application::QuitRequested()) break;
    }
    Engine::Application::RaiseQuit();
    return 0;
}
