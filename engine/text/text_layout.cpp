/*
 * Turns a UTF-8 string into positioned glyph quads, or only into its size. BreakLines works in
 * font pixels and reports byte ranges; LayoutText and MeasureText both run it, so they break lines
 * by the same rules, and scale its widths to output units. LayoutText then walks the ranges twice,
 * first placing quads and then filling in UVs once the atlas has stopped growing. The two walks
 * must skip the same characters, because quads and glyphs are matched by order alone.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/utf8.h"

namespace Engine {

namespace {

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// A tab is four spaces wide wherever it stands; there are no tab stops. The result is in font
// pixels.
float AdvanceOf(Font& font, char32_t c) {
    if (c == '\t')
        return font.GetGlyph(' ').advance * 4.0f;
    return font.GetGlyph(c).advance;
}

// Splits text into lines (in font pixels) and hands each to emit(begin, end, width). Lines
// break at '\n' and, when maxWidth > 0, at the last space before the width is exceeded, or
// inside a word that alone is wider than the line.
template <class Emit>
void BreakLines(Font& font, std::string_view text, float maxWidth, Emit&& emit) {
    size_t lineBegin = 0;
    float x = 0;             // pen position after the last character
    float contentWidth = 0;  // width up to the last non-space character
    size_t breakAt = 0;      // byte index of the last space on this line (0: none yet)
    bool hasBreak = false;
    float widthAtBreak = 0;
    char32_t previous = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t charBegin = i;
        const char32_t c = Utf8::Next(text, i);
        if (c == '\r')
            continue;
        if (c == '\n') {
            emit(lineBegin, charBegin, contentWidth);
            lineBegin = i;
            x = contentWidth = 0;
            hasBreak = false;
            previous = 0;
            continue;
        }
        // previous is 0 at the start of a line, so its first character is not kerned against the
        // line before.
        const float kern = previous ? font.Kerning(previous, c) : 0.0f;
        const float advance = AdvanceOf(font, c);
        // Spaces move the pen but not contentWidth, and never trigger a wrap themselves, so
        // trailing spaces may hang past the limit without counting in the width. With 10 per
        // character and a limit of 45, "ab cdef" records breakAt 2 and width 20 at the space; d
        // would reach 50, so "ab" is emitted and the next line starts at byte 3 with c already
        // measured as 10.
        if (IsSpace(c)) {
            hasBreak = true;
            breakAt = charBegin;
            widthAtBreak = contentWidth;
            x += kern + advance;
            previous = c;
            continue;
        }
        const float right = x + kern + advance;
        // The last condition keeps at least one character on a line, so a glyph wider than
        // maxWidth is still placed and the loop moves on.
        if (maxWidth > 0 && right > maxWidth && charBegin > lineBegin) {
            if (hasBreak) {
                // Wrap at the last space: what followed it starts the new line.
                emit(lineBegin, breakAt, widthAtBreak);
                // Step over the space at the break and any that follow it, so the new line starts
                // on the word.
                size_t next = breakAt;
                Utf8::Next(text, next);
                while (next < charBegin && IsSpace(static_cast<unsigned char>(text[next]))) ++next;
                lineBegin = next;
                // Re-measure the carried-over part of the word.
                x = 0;
                char32_t p = 0;
                for (size_t k = lineBegin; k < charBegin;) {
                    const char32_t d = Utf8::Next(text, k);
                    x += (p ? font.Kerning(p, d) : 0.0f) + AdvanceOf(font, d);
                    p = d;
                }
                previous = p;
                hasBreak = false;
                const float k2 = previous ? font.Kerning(previous, c) : 0.0f;
                // The carried part fitted before, but a wide c can overflow it again. With a limit
                // of 45, a 2-wide letter, a 3-wide space and four letters of 10 fill the line
                // exactly; a fifth letter makes 55, and the word alone still needs 50.
                if (lineBegin < charBegin && x + k2 + advance > maxWidth) {
                    // Still too wide: the word itself must be split here.
                    emit(lineBegin, charBegin, x);
                    lineBegin = charBegin;
                    x = 0;
                    previous = 0;
                }
            } else {
                emit(lineBegin, charBegin, contentWidth);
                lineBegin = charBegin;
                x = 0;
                previous = 0;
            }
            const float k3 = previous ? font.Kerning(previous, c) : 0.0f;
            x += k3 + advance;
            contentWidth = x;
            previous = c;
            continue;
        }
        x = right;
        contentWidth = x;
        previous = c;
    }
    // Runs even when nothing follows the last '\n', so there is at least one line and a trailing
    // newline adds an empty one.
    emit(lineBegin, text.size(), contentWidth);
}

}  // namespace

void LayoutText(Font& font, std::string_view text, const TextSettings& s, TextLayout& out) {
    out.Clear();
    if (text.empty() || s.size <= 0) {
        out.atlasGeneration = font.AtlasGeneration();
        return;
    }
    const float scale = s.size / static_cast<float>(font.PixelSize());
    // The limit goes to font pixels: a 200-wide box at size 32 with a 64-pixel font has scale 0.5
    // and allows 400. BreakLines reads 0 as no limit, hence the small positive floor below.
    const float maxWidth = s.wrap ? std::max(s.box.width, 0.0f) / scale : 0.0f;
    // Wrapping to a zero-wide box would put every character on its own line; treat as no wrap.
    BreakLines(font, text, s.wrap && s.box.width > 0 ? std::max(maxWidth, 1e-3f) : 0.0f,
               [&](size_t b, size_t e, float w) {
                   out.lines.push_back({static_cast<uint32_t>(b), static_cast<uint32_t>(e), w * scale});
               });

    const float lineAdvance = font.LineHeight() * scale * s.lineSpacing;
    const float ascent = font.Ascender() * scale;
    // size() is unsigned, so the subtraction relies on BreakLines having emitted a line. The last
    // line counts its ascender-to-descender height rather than a full line advance.
    const float blockHeight =
        (out.lines.size() - 1) * lineAdvance + (font.Ascender() - font.Descender()) * scale;
    float width = 0;
    for (const auto& line : out.lines) width = std::max(width, line.width);
    out.size = {width, blockHeight};

    float top = s.box.y + s.box.height;
    switch (VerticalOf(s.alignment)) {
        case VerticalAlignment::Top:
            break;
        case VerticalAlignment::Middle:
            // A block of 40 in a box of 100 at y 0 gets its top at 70 and its bottom at 30.
            top = s.box.y + (s.box.height + blockHeight) * 0.5f;
            break;
        case VerticalAlignment::Bottom:
            top = s.box.y + blockHeight;
            break;
    }
    float baseline = top - ascent;
    const HorizontalAlignment h = HorizontalOf(s.alignment);
    for (const auto& line : out.lines) {
        float x = s.box.x;
        if (h == HorizontalAlignment::Center)
            x += (s.box.width - line.width) * 0.5f;
        else if (h == HorizontalAlignment::Right)
            x += s.box.width - line.width;
        char32_t previous = 0;
        for (size_t i = line.begin; i < line.end;) {
            const char32_t c = Utf8::Next(text, i);
            if (c == '\r' || c == '\n')
                continue;
            // Pen steps here must mirror those in BreakLines, or centred and right-aligned lines
            // would be shifted against their measured width.
            if (previous)
                x += font.Kerning(previous, c) * scale;
            previous = c;
            if (c == '\t') {
                x += AdvanceOf(font, c) * scale;
                continue;
            }
            const Glyph& g = font.GetGlyph(c);
            if (g.visible) {
                GlyphQuad q;
                q.min = {x + g.offset.x * scale, baseline + g.offset.y * scale};
                q.max = q.min + g.size * scale;
                out.quads.push_back(q);
            }
            x += g.advance * scale;
        }
        baseline -= lineAdvance;
    }
    // UVs last: rasterising above may have grown the atlas, which moves every UV.
    size_t qi = 0;
    // Each visible glyph takes the next quad, in the order the first walk pushed them.
    for (const auto& line : out.lines) {
        for (size_t i = line.begin; i < line.end;) {
            const char32_t c = Utf8::Next(text, i);
            if (c == '\r' || c == '\n' || c == '\t')
                continue;
            const Glyph& g = font.GetGlyph(c);
            if (!g.visible)
                continue;
            const Rect uv = font.GlyphUv(g);
            out.quads[qi].uvMin = uv.Min();
            out.quads[qi].uvMax = uv.Max();
            ++qi;
        }
    }
    out.atlasGeneration = font.AtlasGeneration();
}

// Glyphs are still rasterised to learn their advances, so measuring can grow the atlas and make
// earlier UVs stale.
Vector2 MeasureText(Font& font, std::string_view text, float size, float wrapWidth, float lineSpacing) {
    if (text.empty() || size <= 0)
        return {};
    const float scale = size / static_cast<float>(font.PixelSize());
    float width = 0;
    int lines = 0;
    BreakLines(font, text, wrapWidth > 0 ? wrapWidth / scale : 0.0f, [&](size_t, size_t, float w) {
        width = std::max(width, w * scale);
        ++lines;
    });
    const float height =
        (lines - 1) * font.LineHeight() * scale * lineSpacing + (font.Ascender() - font.Descender()) * scale;
    return {width, height};
}

}  // namespace Engine
