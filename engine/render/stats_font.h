#pragma once
// A 5x7 pixel font built into the engine, for the frame statistics overlay: no font file, no
// atlas, no allocation. Glyphs become plain coloured quads in a draw list. Internal to engine/render.
#include <cstdint>
#include <string_view>

#include "engine/core/draw_list_2d.h"

namespace Engine::StatsFont {

constexpr int GlyphWidth = 5, GlyphHeight = 7, Advance = 6;

// Draws `text` with its bottom-left corner at (x, y), `scale` pixels per font pixel. Letters,
// digits, space and . : + - / % are drawn (lower case as upper case); other characters are blanks.
void DrawText(DrawList2D& out, std::string_view text, float x, float y, float scale, uint32_t color);

}  // namespace Engine::StatsFont
