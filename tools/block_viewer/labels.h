#pragma once
// Flat panels and text for the viewer's overlay, laid out with engine/text and drawn by the
// renderer's interface pass (pixels, origin bottom-left).
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/draw_list_2d.h"
#include "engine/text/text_layout.h"

namespace Engine {
class Font;
}

namespace Tolvar::Tools {

// The viewer's font: the resource folder's "Fonts/DejaVuSans-Bold" or "Fonts/DejaVuSans", else
// the engine's default font.
Engine::Font& LabelFont();

void AddPanel(Engine::DrawList2D& list, Engine::Rect rect, Engine::Color color);
// Text of `size` pixels aligned in `box`.
void AddText(Engine::DrawList2D& list, Engine::Font& font, std::string_view text, Engine::Rect box,
             float size, Engine::TextAnchor alignment, Engine::Color color);

}  // namespace Tolvar::Tools
