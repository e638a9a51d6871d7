/*
 * Turns the command line into GameOptions and plays the game from them, through to the exit code.
 * Set-up runs in order of need: log and random seed, platform, resource root, renderer, scene,
 * boot, then the simulated player if asked for. In a turn of the loop the platform begins the
 * frame, the simulated player acts, the scene updates, the renderer draws, and pictures are saved
 * before a window swaps. Failed set-up steps return 1 at once, and RunGame turns thrown standard
 * exceptions into the same code.
 */
#include "apps/game/game_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fstream>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/draw_list_2d.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system.h"
#include "game/autoplay/autoplay.h"
#include "framework/events/events.h"
#include "framework/services/adverts/desktop_adverts.h"
#include "game/boot/boot.h"

namespace Tolvar {

namespace {
// The text is a printf format, so a literal percent sign in it has to be doubled. The closing %s
// takes in the desktop services' own option list.
void PrintUsage() {
    std::printf(
        "usage: tolvar_game [options]\n"
        "  --headless              no window and no GL\n"
        "  --frames N              run N frames and exit\n"
        "  --seed N                fixed random seed\n"
        "  --deterministic         fixed frame time (1/60 s) and seed 1 unless --seed is given\n"
        "  --screenshot FILE       PNG of the last frame (offscreen when there is no display)\n"
        "  --screenshot-dir DIR    with --screenshot-every N: a PNG every N frames\n"
        "  --screenshot-every N    (with --autoplay also the frame each attempt fails in: failure_<frame>.png)\n"
        "  --stats                 the frame statistics overlay from the start (F3 toggles it)\n"
        "  --stats-report FILE     a JSON summary of the frame statistics at exit\n"
        "  --size WxH              window size in points (default 540x960)\n"
        "  --resources DIR         the resource folder (default: $TOLVAR_RESOURCE_ROOT, else the build's)\n"
        "  --prefs FILE            the preference store (default: the user's data folder)\n"
        "  --log FILE              also write the log to FILE\n"
        "  --autoplay [never-lift|scenarios] a simulated finger plays (never-lift: it never brakes;\n"
        "                          scenarios: it takes the special scenarios' offers)\n"
        "  --levels N              with --autoplay: stop after N ended attempts\n"
        "  --report FILE           with --autoplay: one JSON line per ended attempt\n"
        "  --start-level N         start from level number N (as if saved; 0 is the tutorial)\n"
        "  --quiet                 no progress lines\n"
        "%s", Desktop::OptionsUsage());
}

// The folder the game loads from: the option, the environment, then the build's own output.
std::string ResourceFolder(const GameOptions& options) {
    if (!options.resources.empty())
        return options.resources;
    if (const char* env = std::getenv("TOLVAR_RESOURCE_ROOT"); env && *env)
        return env;
    return TOLVAR_DEFAULT_RESOURCES;
}

// Accepts text that is a number to its last character: "12" passes, and "12x" fails because strtol
// stops at the x. Empty text fails because end is still at its start. A value beyond the range of
// long comes back as the nearest limit.
bool ParseNumber(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text;
}
}  // namespace

// Reads the arguments once from left to right, so a repeated option overwrites the earlier value.
// On false, the options may already be partly filled. Checks that involve two options wait until
// after the loop, so their order on the command line does not matter.
bool ParseGameOptions(int argc, char** argv, GameOptions& o, bool& exitNow) {
    exitNow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option. It takes
        // whatever comes next, even text starting with dashes: --log --quiet logs to a file named
        // --quiet.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                return nullptr;
            }
            return argv[++i];
        };
        // Refusing negatives keeps -1 free as the mark for not given, as frames and startLevel use
        // it.
        auto number = [&](long& out) {
            const char* v = value();
            if (!v)
                return false;
            if (!ParseNumber(v, out) || out < 0) {
                std::fprintf(stderr, "%s needs a non-negative whole number, got '%s'\n", a.c_str(), v);
                return false;
            }
            return true;
        };
        long n = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay") {
            o.autoplay = true;
            // The mode word is optional, so this looks ahead and steps over the next argument only
            // when it knows it; otherwise the main loop reads it as usual.
            if (i + 1 < argc && std::string(argv[i + 1]) == "never-lift") {
                o.neverLift = true;
                ++i;
            } else if (i + 1 < argc && std::string(argv[i + 1]) == "scenarios") {
                o.acceptScenarios = true;
                ++i;
            }
        } else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--levels") {
            if (!number(o.levels))
                return false;
        } else if (a == "--start-level") {
            if (!number(o.startLevel))
                return false;
        }
        else if (a == "--deterministic")
            o.deterministic = true;
        else if (a == "--frames") {
            if (!number(o.frames))
                return false;
        } else if (a == "--seed") {
            if (!number(n))
                return false;
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--screenshot-every") {
            if (!number(o.screenshotEvery))
                return false;
        } else if (a == "--screenshot" || a == "--screenshot-dir" || a == "--log" || a == "--resources" ||
                   a == "--prefs" || a == "--report" || a == "--stats-report") {
            const char* v = value();
            if (!v)
                return false;
            // The last arm stands for --screenshot-dir, so an option added to the condition above
            // needs its own arm here or its value would land there.
            std::string& target = a == "--screenshot"    ? o.screenshot
                                  : a == "--log"         ? o.logFile
                                  : a == "--resources"   ? o.resources
                                  : a == "--prefs"       ? o.prefs
                                  : a == "--report"      ? o.report
                                  : a == "--stats-report" ? o.statsReport
                                                         : o.screenshotDir;
            target = v;
        } else if (a == "--size") {
            const char* v = value();
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) {
                std::fprintf(stderr, "--size needs WxH, e.g. 540x960\n");
                return false;
            }
        } else if (const auto taken = Desktop::ParseOption(argc, argv, i, o.services);
                   taken != Desktop::OptionResult::NotOurs) {
            if (taken == Desktop::OptionResult::MissingValue)
                return false;
        } else if (a == "--help" || a == "-h") {
            PrintUsage();
            // Help stops the parse here and counts as success; main then exits with 0, where a bad
            // option gives 2.
            exitNow = true;
            return true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            PrintUsage();
            return false;
        }
    }
    // The simulated player answers no dialogs and closes no advert cards: it plays without them.
    if (o.autoplay)
        o.services.adverts = false;
    if ((o.levels > 0 || !o.report.empty()) && !o.autoplay) {
        std::fprintf(stderr, "--levels and --report go with --autoplay\n");
        return false;
    }
    return true;
}

namespace {
// A drive, from a level's start to its end, is the statistics' steady play.
struct DriveMarks {
    // Static because the events are given plain functions, which carry no state. It must be set
    // before the handlers are subscribed, as they use it directly.
    static inline Engine::FrameStats* stats = nullptr;
    static void Started(int) { stats->SetSteady(true); }
    static void Finished(int) { stats->SetSteady(false); }
};
}  // namespace

// The order of the locals is also their lifetime: they are destroyed in reverse, the simulated
// player first, then the scene, the engine shutdown guard, the renderer and last the platform.
// Moving a declaration changes what is still alive while the others close down.
static int RunGameUnguarded(const GameOptions& options) {
    using namespace Engine;
    if (!options.logFile.empty())
        Log::SetFile(options.logFile);
    // A given seed wins, even with --deterministic; without one, deterministic runs use 1 and
    // others 12345, so a plain run starts from a fixed seed too.
    Random::InitState(options.seedGiven ? options.seed : (options.deterministic ? 1 : 12345));
    const bool wantPictures =
        !options.screenshot.empty() || (!options.screenshotDir.empty() && options.screenshotEvery > 0);
    if (options.headless && wantPictures)
        Log::Warning("tolvar: --headless draws nothing, so no screenshots are written");

    PlatformOptions po;
    po.width = options.width;
    po.height = options.height;
    po.headless = options.headless;
    po.deterministic = options.deterministic;
    Platform platform;
    const PlatformMode mode = Platform::ChooseMode(po, wantPictures);
    if (!platform.Create(po, mode)) {
        Log::Error("tolvar: ", platform.Error());
        return 1;
    }
    RegisterEngineModules();
    const std::string resources = ResourceFolder(options);
    if (!std::filesystem::is_directory(resources)) {
        Log::Error("tolvar: the resource folder ", resources,
                   " does not exist (build the game_resources target, "
                   "or pass --resources DIR)");
        return 1;
    }
    Resources::SetRoot(resources);
    if (!options.prefs.empty())
        Prefs::Open(options.prefs);
    QualityLevels::SetDefaults();
    QualityLevels::SetCurrent(mode == PlatformMode::Window ? 0 : 1);
    RenderSystem renderer;
    if (!renderer.Initialize(platform.HasGL())) {
        Log::Error("tolvar: ", renderer.Error());
        return 1;
    }
    if (!options.screenshotDir.empty())
        std::filesystem::create_directories(options.screenshotDir);

    const EngineShutdownGuard shutdown;  // outlives the scene
    // 0 is a real level, so the test is for -1. The number is saved before the boot so the game
    // can start from it, and it is written to the store, not just held for this run.
    if (options.startLevel >= 0) {
        // As if this level number had been saved (the key the level number is kept under).
        Prefs::SetInt("values.level", static_cast<int>(options.startLevel));
        Prefs::Save();
    }
    Scene scene;
    AddEngineSystems(scene);
    Desktop::Configure(options.services);
    // Taking a scenario's offer means watching its advert: the house adverts stay on (the
    // simulated player closes each card once it has run), the consent dialog stays off.
    if (options.acceptScenarios)
        Desktop::HouseAdverts::SetEnabled(true);
    Tolvar::Application::Boot(scene);
    // The simulated player, and its report: one line per ended attempt, written as it ends.
    std::ofstream report;
    if (!options.report.empty()) {
        report.open(options.report, std::ios::trunc);
        if (!report) {
            Log::Error("tolvar: cannot write the report ", options.report);
            return 1;
        }
    }
    std::unique_ptr<Application::Autoplay::Player> autoplay;
    // Set by the callback below and read at the top of the next turn of the loop, so the frame in
    // which the last wanted attempt ends is still completed.
    bool attemptsDone = false;
    if (options.autoplay) {
        Application::Autoplay::Tuning tuning;
        tuning.acceptScenarios = options.acceptScenarios;
        // Between levels it shops like a player who wins most of them.
        tuning.storeEvery = 3;
        tuning.crazyBoostEvery = 5;
        autoplay = std::make_unique<Application::Autoplay::Player>(
            scene, options.neverLift ? Application::Autoplay::Policy::NeverLift : Application::Autoplay::Policy::Careful,
            tuning);
        // Runs as an attempt ends. It captures locals by reference, so it must not be called once
        // this function has returned. std::endl flushes the line, so finished attempts are already
        // written out if the run stops early.
        autoplay->onAttempt = [&](const Application::Autoplay::Attempt& a) {
            const std::string line = Application::Autoplay::Player::ToJson(a);
            if (report.is_open())
                report << line << std::endl;
            if (!options.quiet)
                std::printf("attempt %zu: %s\n", autoplay->Attempts().size(), line.c_str());
            if (options.levels > 0 && static_cast<long>(autoplay->Attempts().size()) >= options.levels)
                attemptsDone = true;
        };
    }
    const DrawList2D& overlay = scene.FindSystem<UiSystem>()->DrawList();
    Log::Info(
        "tolvar: running ",
        options.frames < 0 ? std::string("until quit") : std::to_string(options.frames) + " frames",
        mode == PlatformMode::Headless ? " headless" : (mode == PlatformMode::Offscreen ? " offscreen" : ""));

    Engine::FrameStats& stats = renderer.Statistics();
    stats.SetVisible(options.stats);
    if (!options.statsReport.empty())
        stats.Record(36000);
    DriveMarks::stats = &stats;
    Tolvar::Events::LevelStarted.Subscribe(&DriveMarks::Started);
    Tolvar::Events::LevelFinished.Subscribe(&DriveMarks::Finished);
    // A negative count means no limit. With --frames 0 the body does not run, yet the closing
    // steps below still do.
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        const float dt = platform.BeginFrame();
        if (platform.QuitRequested() || attemptsDone)
            break;
        if (autoplay)
            autoplay->BeforeFrame(dt);
        // The difference in the counter around RunFrame gives this frame's writes: 40 before and
        // 42 after count as 2.
        const uint64_t writes = Prefs::WriteCount();
        stats.BeginUpdate();
        scene.RunFrame(dt);
        stats.EndUpdate();
        stats.CountStoreWrites(static_cast<uint32_t>(Prefs::WriteCount() - writes));
        renderer.RenderFrame(scene, &overlay, platform.DrawableWidth(), platform.DrawableHeight());
        // The test for a positive interval comes first and guards the remainder from dividing by
        // zero. Names count from 1: with an interval of 30 the first file is frame_000030.png,
        // taken at frame index 29. Zero padding keeps the files in order when sorted by name.
        if (options.screenshotEvery > 0 && !options.screenshotDir.empty() &&
            (frame + 1) % options.screenshotEvery == 0) {
            char name[64];
            std::snprintf(name, sizeof name, "frame_%06ld.png", frame + 1);
            renderer.SaveScreenshot((std::filesystem::path(options.screenshotDir) / name).string());
        }
        // The frame an attempt went wrong in, beside the periodic pictures.
        if (autoplay && autoplay->TakeFailure() && !options.screenshotDir.empty()) {
            char name[64];
            std::snprintf(name, sizeof name, "failure_%06ld.png", frame + 1);
            renderer.SaveScreenshot((std::filesystem::path(options.screenshotDir) / name).string());
        }
        if (mode == PlatformMode::Window) {
            renderer.Present(platform.DrawableWidth(), platform.DrawableHeight());
            platform.SwapBuffers();
        }
        if (platform.QuitRequested())
            break;
    }
    int code = 0;
    // Shows the last frame drawn. Without GL the request is skipped and the exit code stays 0; a
    // failed write makes it 1.
    if (!options.screenshot.empty() && renderer.HasGL()) {
        if (renderer.SaveScreenshot(options.screenshot))
            Log::Info("tolvar: wrote ", options.screenshot);
        else
            code = 1;
    }
    Tolvar::Events::LevelStarted.Unsubscribe(&DriveMarks::Started);
    Tolvar::Events::LevelFinished.Unsubscribe(&DriveMarks::Finished);
    if (!options.statsReport.empty())
        stats.WriteReport(options.statsReport);
    // Quit is raised before the store closes, so that quit handlers can still save.
    Engine::Application::RaiseQuit();
    Prefs::Close();
    return code;
}

// Standard exceptions end here as exit code 1. Unwinding has already destroyed the scene, renderer
// and platform by the time the message is logged.
int RunGame(const GameOptions& options) {
    // Content and settings errors carry the file and field; say them plainly and stop.
    try {
        return RunGameUnguarded(options);
    } catch (const std::exception& e) {
        Engine::Log::Error("tolvar: stopped: ", e.what());
        return 1;
    }
}

}  // namespace Tolvar
