// tolvar_block_viewer: a block description or template, built through the game's block
// machinery, in a window with an orbit camera or offscreen into a PNG; --all makes a contact
// sheet of the whole block library, --list prints it.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/core/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/resources/image_codec.h"
#include "engine/resources/resources.h"
#include "tools/block_viewer/block_stage.h"
#include "tools/block_viewer/labels.h"
#include "tools/block_viewer/pictures.h"
#include "tools/block_viewer/viewer_options.h"

using namespace Tolvar::Tools;

namespace {

std::string ResourceFolder(const ViewerOptions& o) {
    if (!o.resources.empty())
        return o.resources;
    if (const char* env = std::getenv("TOLVAR_RESOURCE_ROOT"); env && *env)
        return env;
    return TOLVAR_DEFAULT_RESOURCES;
}

int RunWindow(BlockStage& stage, Engine::Platform& platform, Engine::RenderSystem& renderer) {
    Engine::DrawList2D list;
    int framedFor = 0;
    while (true) {
        platform.BeginFrame();
        if (platform.QuitRequested() || Engine::Input::BackPressedThisFrame())
            break;
        const int w = platform.DrawableWidth(), h = platform.DrawableHeight();
        if (w <= 0 || h <= 0)
            continue;
        if (framedFor != w * 100000 + h) {
            stage.FrameSubject(static_cast<float>(w) / h);
            framedFor = w * 100000 + h;
        }
        stage.Orbit().FollowInput();
        stage.Scene().RunFrame(1.0f / 60);
        list.Clear();
        const float band = std::max(28.0f, h / 16.0f);
        AddText(list, LabelFont(), SubjectLabel(stage.Subject()), {0, 0, float(w), band * 1.4f}, band * 0.55f,
                Engine::TextAnchor::MiddleCenter, {0.17f, 0.2f, 0.26f});
        AddText(list, LabelFont(), "drag: orbit   wheel / pinch: zoom   Esc: quit",
                {12, 0, float(w) - 24, float(h) - 8}, band * 0.38f, Engine::TextAnchor::UpperLeft,
                {0.25f, 0.3f, 0.38f, 0.8f});
        stage.Render(renderer, w, h, &list);
        renderer.Present(w, h);
        platform.SwapBuffers();
    }
    return 0;
}

int Run(const ViewerOptions& o) {
    BlockStage stage(ResourceFolder(o), o.scheme);
    if (o.list) {
        for (const std::string& path : stage.ListBlocks()) std::printf("%s\n", path.c_str());
        if (o.path.empty() && !o.all)
            return 0;
    }
    if (!o.path.empty())
        stage.Show(o.path);  // a bad path fails before any window opens

    Engine::PlatformOptions po;
    po.title = "Block viewer";
    po.width = o.width;
    po.height = o.height;
    const bool picture = !o.out.empty();
    Engine::Platform platform;
    const Engine::PlatformMode mode =
        picture ? Engine::PlatformMode::Offscreen : Engine::Platform::ChooseMode(po, true);
    if (!platform.Create(po, mode))
        throw ViewerError("no GL context: " + platform.Error());
    Engine::RenderSystem renderer;
    if (!renderer.Initialize(platform.HasGL()))
        throw ViewerError("renderer: " + renderer.Error());
    if (!picture) {
        if (mode != Engine::PlatformMode::Window)
            throw ViewerError("no display for a window; use --out FILE.png");
        return RunWindow(stage, platform, renderer);
    }

    Engine::Texture image;
    bool drawn = false;
    if (o.all) {
        SheetOptions sheet;
        if (o.sizeGiven) {
            sheet.tileWidth = o.width;
            sheet.tileHeight = o.height;
        }
        const std::vector<std::string> blocks = stage.ListBlocks();
        if (blocks.empty())
            throw ViewerError("no block descriptions under " + std::string(BlockStage::blocksFolder) +
                              " in " + stage.Resources().Folder().string());
        drawn = RenderContactSheet(stage, renderer, blocks, sheet, image);
    } else {
        drawn = RenderSubject(stage, renderer, o.width, o.height, o.label ? std::max(28, o.height / 12) : 0,
                              image);
    }
    if (!drawn)
        throw ViewerError("could not read the rendered frame back");
    Engine::WritePng(image, o.out);
    std::printf("block viewer: wrote %s (%dx%d)\n", o.out.c_str(), image.width, image.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const ViewerOptions o = ParseViewerOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (o.help) {
            std::fputs(ViewerUsage(), stdout);
            return 0;
        }
        return Run(o);
    } catch (const ViewerError& e) {
        std::fprintf(stderr, "block viewer: error: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "block viewer: error: %s\n", e.what());
        return 1;
    }
}
