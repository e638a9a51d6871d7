#pragma once
// Fonts through the resource store: "Fonts/DejaVuSans" loads Fonts/DejaVuSans.ttf (or .otf)
// below the resource root, rasterised at one pixel size for every font it loads.
#include "engine/text/fonts.h"

namespace Engine {

void RegisterFontResourceLoader(int pixelSize = Fonts::defaultPixelSize);

}  // namespace Engine
