#pragma once
// Simple flat icons for round buttons and stand-alone sprites, drawn in a square box.
#include <string>
#include <vector>

#include "tools/content/sprite_canvas.h"

namespace Tolvar::Tools {

const std::vector<std::string>& IconNames();
// `size` is the side of the icon's box centred on `center`.
void DrawIcon(SpriteCanvas& canvas, const std::string& name, Engine::Vector2 center, float size,
              Engine::Color color);

}  // namespace Tolvar::Tools
