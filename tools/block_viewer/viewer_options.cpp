#include "tools/block_viewer/viewer_options.h"

#include <cstdio>

#include "tools/block_viewer/resource_overlay.h"

namespace Tolvar::Tools {

namespace {

void ParseSize(const std::string& text, ViewerOptions& o) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
        throw ViewerError("--size: '" + text + "' is not WIDTHxHEIGHT between 16 and 8192 pixels");
    o.width = w;
    o.height = h;
    o.sizeGiven = true;
}

}  // namespace

const char* ViewerUsage() {
    return "usage: tolvar_block_viewer [--resources DIR] [--scheme NAME] PATH [--out FILE.png] [--size WxH] "
           "[--label]\n"
           "       tolvar_block_viewer [--resources DIR] --all [--out FILE.png] [--size WxH]\n"
           "       tolvar_block_viewer [--resources DIR] --list\n"
           "PATH is a block description (Data/Blocks/Base/Block.4) or a template (Prefabs/...).\n"
           "Without --out a window opens: drag to orbit, wheel or pinch to zoom, Esc to quit.\n"
           "--all draws every block under Data/Blocks into one contact sheet (--size is one tile).\n";
}

ViewerOptions ParseViewerOptions(const std::vector<std::string>& args) {
    ViewerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw ViewerError(a + " needs a value");
            return args[++i];
        };
        if (a == "--resources")
            o.resources = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--scheme")
            o.scheme = value();
        else if (a == "--size")
            ParseSize(value(), o);
        else if (a == "--all")
            o.all = true;
        else if (a == "--list")
            o.list = true;
        else if (a == "--label")
            o.label = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (!a.empty() && a[0] == '-')
            throw ViewerError("unknown option " + a);
        else if (!o.path.empty())
            throw ViewerError("one PATH only ('" + o.path + "' and '" + a + "')");
        else
            o.path = a;
    }
    if (o.help)
        return o;
    if (o.all && !o.path.empty())
        throw ViewerError("--all draws every block; leave out '" + o.path + "'");
    if (!o.all && !o.list && o.path.empty())
        throw ViewerError("nothing to show: give a PATH, --all or --list");
    if (o.all && o.out.empty())
        o.out = "blocks.png";
    return o;
}

}  // namespace Tolvar::Tools
