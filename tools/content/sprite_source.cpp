/*
 * Paints the sprites described in the content sources and emits each as a PNG plus a JSON sidecar.
 * BuildSprites checks an entry's name, size and kind, then hands the same field reader to Panel,
 * Round or Icon, which read the remaining fields and paint a canvas. Panel and Round share a Look
 * and pass PaintBody a function that yields their shape at a given inset. Finish comes after the
 * painter because the painter still reads from that reader.
 */
#include "tools/content/sprite_source.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/content/mesh_builder.h"
#include "tools/content/source_fields.h"
#include "tools/content/source_files.h"
#include "tools/content/sprite_icons.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using namespace Shapes;

namespace {

struct SpriteResult {
    SpriteCanvas canvas;
    Engine::Vector4 border;  // left, bottom, right, top
};

// Shadow, body (gradient), outline and gloss shared by panels and round buttons.
struct Look {
    Color color, colorBottom, outline;
    float outlineWidth = 0;
    bool shadow = true, gloss = true;
    float shadowOffset = 6, shadowBlur = 5;
};

Look ReadLook(SourceFields& f) {
    Look k;
    k.color = f.ColorValue("color");
    // Each default builds on the colour read before it, the bottom from the top colour and the
    // outline from the bottom one, so these reads must keep their order.
    k.colorBottom = f.ColorValue("colorBottom", Shade(k.color, 0.82f));
    k.outlineWidth = f.Float("outlineWidth", 4);
    k.outline = f.ColorValue("outline", Shade(k.colorBottom, 0.75f));
    k.shadow = f.Bool("shadow", true);
    k.gloss = f.Bool("gloss", true);
    k.shadowOffset = f.Float("shadowOffset", 6);
    k.shadowBlur = f.Float("shadowBlur", 5);
    if (k.outlineWidth < 0)
        f.Fail("outlineWidth", "cannot be negative");
    if (k.shadowOffset < 0 || k.shadowBlur < 0)
        f.Fail("shadowOffset", "shadow sizes cannot be negative");
    return k;
}

// Clearance in pixels between the body and the sprite's edge, before the body is shifted up. The
// default shadow gives 6 + 5 + 1 = 12; without a shadow it is 2.
float Margin(const Look& k) {
    return k.shadow ? k.shadowOffset + k.shadowBlur + 1 : 2;
}

// Paints `shape` (whose vertical span is [top, bottom]) with the look; `inset` makes the inner shape.
void PaintBody(SpriteCanvas& cv, const Look& k, const std::function<Sdf(float)>& shapeInset, float top,
               float bottom) {
    // Layers go from back to front. The outline is the full shape filled, and the body, inset by
    // outlineWidth, then covers all but a ring of it.
    if (k.shadow)
        cv.FillSoft(Offset(shapeInset(0), {0, k.shadowOffset}), Color{0.05f, 0.05f, 0.12f, 0.35f},
                    k.shadowBlur);
    if (k.outlineWidth > 0)
        cv.Fill(shapeInset(0), k.outline);
    cv.FillGradient(shapeInset(k.outlineWidth), k.color, k.colorBottom, top, bottom);
    if (k.gloss) {
        // A lighter band over the upper part, clipped to the body.
        const float h = bottom - top;
        // The max of two distances is the intersection of their shapes. With outline 4 and a body
        // from y = 9 to 113, h is 104, so the band sits about 10.2 pixels inside the shape and
        // ends at y = 55.8.
        const Sdf band = [body = shapeInset(k.outlineWidth + h * 0.06f), top, h](Vector2 p) {
            return std::max(body(p), p.y - (top + h * 0.45f));
        };
        cv.Fill(band, Color{1, 1, 1, 0.18f});
    }
}

SpriteResult Panel(SourceFields& f, int w, int h) {
    const Look k = ReadLook(f);
    const float m = Margin(k);
    const float radius = f.Float("radius", std::min(w, h) * 0.25f);
    // y grows downwards, so the body moves up by half the shadow offset to leave more room below.
    // At 128 x 128 with defaults the centre is (64, 61) and the body spans y = 9 to 113.
    const Vector2 c{w * 0.5f, h * 0.5f - (k.shadow ? (k.shadowOffset) * 0.5f : 0)};
    const Vector2 half{w * 0.5f - m, h * 0.5f - m};
    // A 32 x 32 panel with defaults fails here: half is 16 - 12 = 4, and half the radius of 8 is
    // also 4.
    if (half.x <= radius * 0.5f || half.y <= radius * 0.5f)
        f.Fail("size", "too small for the radius and shadow");
    SpriteResult r{SpriteCanvas(w, h), {}};
    auto shape = [&](float inset) {
        // Shrinking the radius along with the sides keeps the corners concentric: radius 32 at
        // inset 4 becomes 28. The floor of 1 applies once the inset nears the radius.
        return RoundedRect(c, {half.x - inset, half.y - inset}, std::max(radius - inset, 1.0f));
    };
    PaintBody(r.canvas, k, shape, c.y - half.y, c.y + half.y);
    // A sunken well inside (progress bar frames, text fields).
    if (f.Has("inner")) {
        const Color inner = f.ColorValue("inner");
        const float inset = f.Float("innerInset", k.outlineWidth + 6);
        r.canvas.Fill(shape(inset), inner);
        r.canvas.Fill([s = shape(inset),
                       top = c.y - half.y + inset + 4](Vector2 p) { return std::max(s(p), p.y - top); },
                      Color{0, 0, 0, 0.18f});
    } else {
        f.Float("innerInset", 0);
    }
    if (f.Has("icon")) {
        const std::string icon = f.Choice("icon", IconNames());
        DrawIcon(r.canvas, icon, c, std::min(half.x, half.y) * 1.6f,
                 f.ColorValue("iconColor", Color::White()));
    } else {
        f.ColorValue("iconColor", Color::White());
    }
    // Nine-slice borders: the rounded corner plus the margin, the bottom one also holding the shadow.
    const float shadowBelow = k.shadow ? k.shadowOffset : 0;
    // With defaults at 128 x 128 this is min(ceil(32 + 12), 64, floor(122 / 2)) = 44, giving a
    // bottom border of 50 and 44 on the other sides. The last two terms keep opposite borders from
    // overlapping on small sprites.
    const float fallback =
        std::min({std::ceil(radius + m), std::floor(w * 0.5f), std::floor((h - shadowBelow) * 0.5f)});
    const float b = f.Float("border", fallback);
    if (b < 0 || b * 2 > w || b * 2 + shadowBelow > h)
        f.Fail("border", "must fit twice within the sprite");
    r.border = {b, b + shadowBelow, b, b};
    return r;
}

SpriteResult Round(SourceFields& f, int w, int h) {
    if (w != h)
        f.Fail("size", "round buttons are square: one number or [n, n]");
    const Look k = ReadLook(f);
    const float m = Margin(k);
    const float radius = w * 0.5f - m;
    const Vector2 c{w * 0.5f, h * 0.5f - (k.shadow ? k.shadowOffset * 0.5f : 0)};
    SpriteResult r{SpriteCanvas(w, h), {}};
    PaintBody(
        r.canvas, k, [&](float inset) { return Circle(c, radius - inset); }, c.y - radius, c.y + radius);
    const std::string icon = f.Choice("icon", IconNames());
    const Color iconColor = f.ColorValue("iconColor", Color::White());
    const float iconSize = radius * 2 * f.Float("iconScale", 0.62f);
    // A faint dark copy under the icon lifts it off the button.
    DrawIcon(r.canvas, icon, c + Vector2{0, w * 0.015f}, iconSize, Color{0, 0, 0, 0.18f});
    DrawIcon(r.canvas, icon, c, iconSize, iconColor);
    return r;
}

SpriteResult Icon(SourceFields& f, int w, int h) {
    SpriteResult r{SpriteCanvas(w, h), {}};
    const std::string icon = f.Choice("icon", IconNames());
    const Color color = f.ColorValue("color");
    // The shadow is the same icon, drawn first and 3% of the height lower. In a 100-pixel square
    // the icon's box spans 5 to 95 and the shadow's 8 to 98 vertically.
    if (f.Bool("shadow", true))
        DrawIcon(r.canvas, icon, {w * 0.5f, h * 0.5f + h * 0.03f}, std::min(w, h) * 0.9f,
                 Color{0.05f, 0.05f, 0.12f, 0.3f});
    DrawIcon(r.canvas, icon, {w * 0.5f, h * 0.5f}, std::min(w, h) * 0.9f, color);
    return r;
}

}  // namespace

void BuildSprites(const std::filesystem::path& contentDir, OutputFolder& out) {
    // Kept across all source files, since the sprites share the one Sprites/ folder and a repeated
    // name would target the same two outputs.
    std::set<std::string> names;
    for (const SourceFile& src : ListSources(contentDir, "sprites")) {
        SourceFields root = SourceFields::Load(src.path.string(), src.displayName);
        for (SourceFields& f : root.List("sprites")) {
            const std::string name = f.String("name");
            if (!OutputFolder::IsSafeName(name) || name.find('.') != std::string::npos)
                f.Fail("name", "'" + name + "' must be letters, digits, '_' or '-'");
            if (!names.insert(name).second)
                f.Fail("name", "sprite '" + name + "' is defined twice");
            const std::vector<float> size =
                f.IsList("size") ? f.Floats("size") : std::vector<float>{f.Float("size")};
            if (size.empty() || size.size() > 2)
                f.Fail("size", "expected n or [width, height]");
            // A single number means a square. Fractions are cut off before the range check, so 7.9
            // becomes 7 and is refused.
            const int w = static_cast<int>(size[0]),
                      h = static_cast<int>(size.size() == 2 ? size[1] : size[0]);
            if (w < 8 || h < 8 || w > 2048 || h > 2048)
                f.Fail("size", "must be between 8 and 2048 pixels");
            const std::string kind = f.Choice("kind", {"panel", "round", "icon"});
            const Vector2 pivot{f.Float("pivotX", 0.5f), f.Float("pivotY", 0.5f)};
            const float ppu = f.Float("pixelsPerUnit", 100);
            // Written as a negation so that NaN is refused too.
            if (!(ppu > 0))
                f.Fail("pixelsPerUnit", "must be greater than 0");
            SpriteResult r = kind == "panel"   ? Panel(f, w, h)
                             : kind == "round" ? Round(f, w, h)
                                               : Icon(f, w, h);
            // Runs before either Write, so an entry that fails here hands nothing to out.
            f.Finish();
            out.Write("Sprites/" + name + ".png", EncodePng(w, h, r.canvas.Pixels()));
            // The engine's sprite sidecar: pivot [x, y], border [left, bottom, right, top] in pixels.
            const nlohmann::json meta = {{"pivot", {pivot.x, pivot.y}},
                                         {"border", {r.border.x, r.border.y, r.border.z, r.border.w}},
                                         {"pixelsPerUnit", ppu}};
            out.Write("Sprites/" + name + ".sprite.json", meta.dump(2) + "\n");
        }
        root.Finish();
    }
}

}  // namespace Tolvar::Tools
