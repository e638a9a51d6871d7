#pragma once
// Text layout: a UTF-8 string, a font and settings become positioned glyph quads (y up) with
// atlas UVs, plus the measured size. Interface text turns the quads into draw-list quads, the
// renderer's 3D text into a mesh. Laying out into a warm TextLayout reuses its storage, and
// callers keep the result while the text does not change.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/text/font.h"

namespace Engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
constexpr HorizontalAlignment HorizontalOf(TextAnchor a) {
    return static_cast<HorizontalAlignment>(static_cast<int>(a) % 3);
}
constexpr VerticalAlignment VerticalOf(TextAnchor a) {
    return static_cast<VerticalAlignment>(static_cast<int>(a) / 3);
}

struct TextSettings {
    float size = 32.0f;  // font size in output units (the font's em at that size)
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The area the text is aligned in, y up. A zero-sized box aligns the text about its corner,
    // which is what 3D text uses (UpperLeft: text hangs right and down from the point).
    Rect box;
    bool wrap = false;         // break lines to fit box.width
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

struct GlyphQuad {
    Vector2 min, max;      // corners, y up
    Vector2 uvMin, uvMax;  // atlas UVs of min and max
};

struct TextLayout {
    struct Line {
        uint32_t begin = 0, end = 0;  // byte range in the source string
        float width = 0;
    };
    std::vector<GlyphQuad> quads;
    std::vector<Line> lines;
    Vector2 size;                  // width of the widest line, height of the block of lines
    uint32_t atlasGeneration = 0;  // the font atlas generation the UVs belong to

    void Clear() {
        quads.clear();
        lines.clear();
        size = {};
    }
};

// Lays out text; glyphs not yet in the font's atlas are rasterised on the way.
void LayoutText(Font& font, std::string_view text, const TextSettings& settings, TextLayout& out);

// Size of the laid-out text without producing quads (wrapWidth <= 0: no wrapping).
Vector2 MeasureText(Font& font, std::string_view text, float size, float wrapWidth = 0.0f,
                    float lineSpacing = 1.0f);

}  // namespace Engine
