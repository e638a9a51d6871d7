/*
 * Turns a string into positioned glyph quads and keeps the result between frames. Layout and
 * Populate both test the stored key through Stale and call Relayout only on a mismatch, while
 * ShownSize goes through Layout first. The preferred sizes bypass that cache and measure at
 * fontSize, so best fit does not affect them.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/text/fonts.h"

namespace Engine {

void Text::SetText(std::string_view value) {
    if (text == value)
        return;
    text.assign(value);
    // Stands in for the string in the layout key, so Stale compares a number instead of the text.
    ++textVersion;
}

Font& Text::UsedFont() {
    return font ? *font : Fonts::Default();
}

float Text::PreferredWidth() {
    return MeasureText(UsedFont(), text, fontSize, 0.0f, lineSpacing).x;
}

float Text::PreferredHeight() {
    const float width = wrap ? GetRectTransform().GetRect().width : 0.0f;
    return MeasureText(UsedFont(), text, fontSize, width, lineSpacing).y;
}

// A new setting that affects the layout must be added here, to Key and to the braced list in
// Relayout, which follows Key's member order.
bool Text::Stale(Font& f, const Rect& r) const {
    return key.font != &f || key.textVersion != textVersion || key.fontSize != fontSize ||
           key.lineSpacing != lineSpacing || key.alignment != alignment || key.wrap != wrap ||
           key.bestFit != bestFit || key.minSize != minSize || key.maxSize != maxSize || !(key.rect == r) ||
           key.atlasGeneration != f.AtlasGeneration();
}

void Text::Relayout(Font& f, const Rect& r) {
    TextSettings s;
    s.alignment = alignment;
    s.box = r;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.size = fontSize;
    if (bestFit) {
        // The largest whole size in [minSize, maxSize] that fits, by bisection: rectangles
        // animate, and a linear search would measure dozens of times per frame.
        auto fits = [&](float size) {
            const Vector2 m = MeasureText(f, text, size, wrap ? r.width : 0.0f, lineSpacing);
            // With wrapping, lines are broken at the rectangle's width, so only the height
            // decides.
            return m.y <= r.height + 0.01f && (wrap || m.x <= r.width + 0.01f);
        };
        int lo = static_cast<int>(std::ceil(minSize)), hi = static_cast<int>(std::floor(maxSize));
        // A range without a whole number, such as 10.2 to 10.8 (lo 11, hi 10), falls back to
        // minSize, as does text too big even at lo.
        if (hi < lo || !fits(static_cast<float>(lo))) {
            s.size = minSize;
        } else {
            while (lo < hi) {  // invariant: lo fits
                // Rounds up so that lo = mid always advances: with lo 10 and hi 11, rounding down
                // would test 10 forever.
                const int mid = (lo + hi + 1) / 2;
                if (fits(static_cast<float>(mid)))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            s.size = static_cast<float>(lo);
        }
    }
    shownSize = s.size;
    LayoutText(f, text, s, layout);
    key = {&f,      fontSize, lineSpacing,         minSize,    maxSize, alignment, wrap,
           bestFit, r,        f.AtlasGeneration(), textVersion};
    // Rasterising may have grown the atlas during layout; the UVs already match the new one.
    key.atlasGeneration = layout.atlasGeneration;
}

const TextLayout& Text::Layout() {
    Font& f = UsedFont();
    const Rect r = GetRectTransform().GetRect();
    if (Stale(f, r))
        Relayout(f, r);
    return layout;
}

float Text::ShownSize() {
    Layout();
    return shownSize;
}

void Text::Populate(const UiDrawContext& ctx) {
    if (text.empty())
        return;
    Font& f = UsedFont();
    const Rect r = ctx.rect;
    if (Stale(f, r))
        Relayout(f, r);
    const Texture* atlas = &f.Atlas();
    for (const GlyphQuad& q : layout.quads) {
        const Vector2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        const Vector2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        // The colour is read here and is not in the key, so changing it needs no new layout.
        ctx.AddQuad(corners, uvs, color, atlas, true);
    }
}

}  // namespace Engine
