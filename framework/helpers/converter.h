#pragma once
// Pictures to PNG bytes, for sharing (the picture file written next to the user's data).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/texture.h"

namespace Tolvar {

class Converter {
public:
    static std::vector<uint8_t> ConvertTexture2D2Bitmap(const Engine::Texture& texture);
    // PNG bytes of the texture resource at `texturePath`; anything but a texture fails with
    // "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.".
    static std::vector<uint8_t> ConvertTexture2Bitmap(std::string_view texturePath);
};

}  // namespace Tolvar
