#include "tools/block_viewer/pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tools/block_viewer/block_stage.h"
#include "tools/block_viewer/labels.h"

namespace Tolvar::Tools {

namespace {

const Engine::Color kSheet{0.925f, 0.94f, 0.955f};
const Engine::Color kTileBorder{0.80f, 0.83f, 0.87f};
const Engine::Color kLabelPanel{1, 1, 1};
const Engine::Color kInk{0.17f, 0.2f, 0.26f};
const Engine::Color kInkSoft{0.45f, 0.5f, 0.58f};

void Fill(Engine::Texture& t, int x, int yTop, int w, int h, Engine::Color c) {
    for (int y = 0; y < h; ++y)
        for (int x0 = 0; x0 < w; ++x0) t.SetPixel(x + x0, t.height - 1 - (yTop + y), c);
}

// Copies `tile` (rows bottom to top) with its top-left corner at (x, yTop) of `sheet`.
void Blit(Engine::Texture& sheet, const Engine::Texture& tile, int x, int yTop) {
    for (int row = 0; row < tile.height; ++row) {
        const int sheetRow = sheet.height - (yTop + tile.height) + row;
        std::copy_n(&tile.pixels[static_cast<size_t>(row) * tile.width * 4], tile.width * 4,
                    &sheet.pixels[(static_cast<size_t>(sheetRow) * sheet.width + x) * 4]);
    }
}

// Only the overlay: the camera sits this frame out.
bool RenderOverlayOnly(BlockStage& stage, Engine::RenderSystem& renderer, const Engine::DrawList2D& list,
                       int w, int h, Engine::Texture& out) {
    Engine::SceneObject& cameraObject = stage.Camera().Object();
    cameraObject.SetActive(false);
    Engine::Screen::SetSize(w, h);
    renderer.RenderFrame(stage.Scene(), &list, w, h);
    cameraObject.SetActive(true);
    return renderer.CaptureFrame(out);
}

}  // namespace

std::string SubjectLabel(const std::string& path) {
    std::string rest = path;
    for (const char* folder : {"Data/Blocks/", "Prefabs/"})
        if (rest.rfind(folder, 0) == 0)
            rest = rest.substr(std::string(folder).size());
    // "Start / Start" says it twice: a set holding one block of its own name is just the name.
    const size_t slash = rest.rfind('/');
    if (slash != std::string::npos && rest.substr(0, slash) == rest.substr(slash + 1))
        return rest.substr(slash + 1);
    std::string out;
    for (char c : rest) out += c == '/' ? std::string(" / ") : std::string(1, c);
    return out;
}

bool RenderSubject(BlockStage& stage, Engine::RenderSystem& renderer, int width, int height, int labelHeight,
                   Engine::Texture& out) {
    const int pictureHeight = height - labelHeight;
    Engine::Camera& camera = stage.Camera();
    camera.rect = {0, static_cast<float>(labelHeight) / height, 1,
                   static_cast<float>(pictureHeight) / height};
    stage.FrameSubject(static_cast<float>(width) / pictureHeight);

    Engine::DrawList2D list;
    if (labelHeight > 0) {
        AddPanel(list, {0, 0, static_cast<float>(width), static_cast<float>(labelHeight)}, kLabelPanel);
        AddPanel(list, {0, static_cast<float>(labelHeight) - 1, static_cast<float>(width), 1}, kTileBorder);
        AddText(list, LabelFont(), SubjectLabel(stage.Subject()),
                {0, 0, static_cast<float>(width), static_cast<float>(labelHeight)}, labelHeight * 0.48f,
                Engine::TextAnchor::MiddleCenter, kInk);
    }
    // A first frame lets new components start; the second is the picture.
    for (int i = 0; i < 2; ++i) {
        stage.Scene().RunFrame(1.0f / 60);
        stage.Render(renderer, width, height, &list);
    }
    camera.rect = {0, 0, 1, 1};
    return renderer.CaptureFrame(out);
}

bool RenderContactSheet(BlockStage& stage, Engine::RenderSystem& renderer,
                        const std::vector<std::string>& paths, const SheetOptions& o, Engine::Texture& out) {
    const int n = static_cast<int>(paths.size());
    const int columns =
        std::max(1, o.columns > 0 ? o.columns : std::min(4, static_cast<int>(std::ceil(std::sqrt(n)))));
    const int rows = std::max(1, (n + columns - 1) / columns);
    const int tileW = o.tileWidth, tileH = o.tileHeight + o.labelHeight;
    const int width = o.margin * 2 + columns * tileW + (columns - 1) * o.gap;
    const int height = o.margin * 2 + o.headerHeight + rows * tileH + (rows - 1) * o.gap;
    out.Resize(width, height);
    Fill(out, 0, 0, width, height, kSheet);

    // Title line: the sheet's name on the left, what it holds on the right.
    Engine::DrawList2D header;
    const float hw = static_cast<float>(width - o.margin * 2), hh = static_cast<float>(o.headerHeight);
    AddPanel(header, {0, 0, hw, hh}, kSheet);
    AddText(header, LabelFont(), o.title, {0, 10, hw, hh - 10}, hh * 0.46f, Engine::TextAnchor::MiddleLeft,
            kInk);
    AddText(header, LabelFont(), std::to_string(n) + (n == 1 ? " block" : " blocks"), {0, 10, hw, hh - 10},
            hh * 0.3f, Engine::TextAnchor::MiddleRight, kInkSoft);
    Engine::Texture frame;
    if (!RenderOverlayOnly(stage, renderer, header, static_cast<int>(hw), o.headerHeight, frame))
        return false;
    Blit(out, frame, o.margin, o.margin);

    for (int i = 0; i < n; ++i) {
        stage.Show(paths[static_cast<size_t>(i)]);
        const bool ok = RenderSubject(stage, renderer, tileW, tileH, o.labelHeight, frame);
        stage.Hide();
        if (!ok)
            return false;
        const int x = o.margin + (i % columns) * (tileW + o.gap);
        const int y = o.margin + o.headerHeight + (i / columns) * (tileH + o.gap);
        Fill(out, x - 1, y - 1, tileW + 2, tileH + 2, kTileBorder);
        Blit(out, frame, x, y);
    }
    out.MarkChanged();
    return true;
}

}  // namespace Tolvar::Tools
