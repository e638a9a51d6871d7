#pragma once
// Fonts by name, and the default interface font. The registry owns what it is given; it is
// process-wide and can be cleared (tests, shutdown).
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/font.h"

namespace Engine {

class Fonts {
public:
    // Raster size the default font is loaded at; interface text scales from it.
    static constexpr int defaultPixelSize = 64;

    static Font& Add(const std::string& name, std::unique_ptr<Font> font);
    // nullptr when no font has that name.
    static Font* Find(std::string_view name);
    // The font registered as "default", else the first readable DejaVuSans.ttf of: the folder
    // named by TOLVAR_FONT_DIR, "Fonts/" below TOLVAR_RESOURCE_ROOT, "Fonts/" below the working
    // folder, the system's fonts-dejavu-core. Fails with std::runtime_error listing the paths.
    static Font& Default();
    static void Clear();
};

}  // namespace Engine
