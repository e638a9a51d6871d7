// tolvar_level_map: a level laid by the game's own generator, seen from above with every block
// numbered, drawn offscreen into a PNG. --levels: a sheet of every level; --parts: of every part;
// --list: their names.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/resources/image_codec.h"
#include "tools/level_map/level_map.h"

using namespace Tolvar::Tools;

namespace {

const char* kUsage =
    "usage: tolvar_level_map [options] LEVEL --out FILE.png\n"
    "       tolvar_level_map --levels | --parts --out FILE.png\n"
    "       tolvar_level_map --list\n"
    "  LEVEL              Levels/0/002-kicker, Parts/Launch/long-straight, or a level's position (2)\n"
    "  --out FILE         the PNG to write\n"
    "  --size WxH         the picture, or with --levels / --parts one tile (default 720x720, 360x360)\n"
    "  --resources DIR    the resource folder (default: $TOLVAR_RESOURCE_ROOT, else the build's)\n";

// A width and height of 0 mean --size was not given, and Run then picks the default for a single
// picture or a tile.
struct Options {
    std::string level, out, resources;
    int width = 0, height = 0;
    bool levels = false, parts = false, list = false;
};

// Walks the words left to right, so a repeated option or a second LEVEL replaces the earlier one.
// Bad input leaves as a MapError, which main prints.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the word after the option and moves i onto it, so the loop does not read the value
        // again as an option or a LEVEL.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw MapError(a + " needs a value");
            return argv[++i];
        };
        if (a == "--out")
            o.out = value();
        else if (a == "--resources")
            o.resources = value();
        else if (a == "--levels")
            o.levels = true;
        else if (a == "--parts")
            o.parts = true;
        else if (a == "--list")
            o.list = true;
        else if (a == "--size") {
            const std::string v = value();
            // sscanf counts the numbers it filled in: "640x480" gives 2 and passes, "640" gives 1
            // and is refused, and "32x480" fails the lower bound.
            if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64 ||
                o.width > 8192 || o.height > 8192)
                throw MapError("--size: '" + v + "' is not WIDTHxHEIGHT between 64 and 8192 pixels");
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (!a.empty() && a[0] == '-')
            throw MapError("unknown option " + a);
        else
            o.level = a;
    }
    // --list needs neither a level nor a file. Otherwise --out is required, along with a LEVEL or
    // one of the sheet options.
    if (!o.list && (o.out.empty() || (o.level.empty() && !o.levels && !o.parts)))
        throw MapError("give a LEVEL (or --levels, --parts) and --out FILE.png\n" + std::string(kUsage));
    return o;
}

// The option wins over the environment variable, which wins over the built-in path. A variable set
// to an empty string counts as unset.
std::string ResourceFolder(const Options& o) {
    if (!o.resources.empty())
        return o.resources;
    if (const char* env = std::getenv("TOLVAR_RESOURCE_ROOT"); env && *env)
        return env;
    return TOLVAR_DEFAULT_RESOURCES;
}

int Run(const Options& o) {
    Engine::PlatformOptions po;
    po.title = "Level map";
    po.width = 64;
    po.height = 64;
    // Declared before the map, renderer and image, so it is destroyed after them. With --list it
    // is never created, as names need no GL context.
    Engine::Platform platform;
    if (!o.list && !platform.Create(po, Engine::PlatformMode::Offscreen))
        throw MapError("no GL context: " + platform.Error());
    LevelMap map(ResourceFolder(o));
    if (o.list) {
        for (const std::string& p : map.Levels()) std::printf("%s\n", p.c_str());
        for (const std::string& p : map.Parts()) std::printf("%s\n", p.c_str());
        return 0;
    }
    Engine::RenderSystem renderer;
    if (!renderer.Initialize(platform.HasGL()))
        throw MapError("renderer: " + renderer.Error());
    Engine::Texture image;
    bool drawn = false;
    if (o.levels || o.parts) {
        // --levels wins if --parts is given too, and a LEVEL beside either is ignored.
        const auto paths = o.levels ? map.Levels() : map.Parts();
        if (paths.empty())
            throw MapError(o.levels ? "no levels" : "no parts");
        drawn = map.RenderSheet(renderer, paths, o.width ? o.width : 360, o.height ? o.height : 360, image);
    } else {
        // Lay has to come before Render, which draws the level laid last. An unknown name throws
        // here, before anything is drawn or written.
        map.Lay(o.level);
        drawn = map.Render(renderer, o.width ? o.width : 720, o.height ? o.height : 720, image);
    }
    if (!drawn)
        throw MapError("could not read the rendered frame back");
    Engine::WritePng(image, o.out);
    std::printf("level map: wrote %s (%dx%d)\n", o.out.c_str(), image.width, image.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Parse runs inside the try as well, so a bad option and a failed render both end as one
    // message on stderr and exit status 1.
    try {
        return Run(Parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level map: error: %s\n", e.what());
        return 1;
    }
}
