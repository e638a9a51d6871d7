#pragma once
// Pictures to PNG bytes, for sharing (the picture file written next to the user's data).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/texture.h"

namespace Engine {
class RenderTexture;
}

namespace Tolvar {

class Converter {
public:
    // The render texture's last picture in a new texture of the same size (blank without GL).
    static std::unique_ptr<Engine::Texture> ConvertRenderTexture2Texture2D(const Engine::RenderTexture& renderTexture);
    static std::unique_ptr<Engine::Texture> ConvertRenderTexture2Texture2D(std::string_view renderTexturePath);
    static std::vector<uint8_t> ConvertRenderTexture2Bitmap(const Engine::RenderTexture& renderTexture);
    static std::vector<uint8_t> ConvertTexture2D2Bitmap(const Engine::Texture& texture);
    // PNG bytes of the texture (or render texture) resource at `texturePath`; anything else fails with
    // "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.".
    static std::vector<uint8_t> ConvertTexture2Bitmap(std::string_view texturePath);
};

}  // namespace Tolvar
