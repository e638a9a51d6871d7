#include "framework/helpers/converter.h"

#include <stdexcept>

#include "engine/resources/image_codec.h"
#include "engine/resources/resources.h"

namespace Tolvar {

std::vector<uint8_t> Converter::ConvertTexture2D2Bitmap(const Engine::Texture& texture) {
    return Engine::EncodePng(texture);
}

std::vector<uint8_t> Converter::ConvertTexture2Bitmap(std::string_view texturePath) {
    const auto* texture = Engine::Resources::Load<Engine::Texture>(texturePath);
    if (!texture) throw std::runtime_error("Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.");
    return ConvertTexture2D2Bitmap(*texture);
}

}  // namespace Tolvar
