/*
 * Turns textures and render textures into PNG bytes through one encoder call. A render texture is
 * first read back into a plain texture, which then takes the same way as a texture resource. The
 * overloads that take a path load the resource and hand it to those that take an object.
 */
#include "framework/helpers/converter.h"

#include <stdexcept>

#include "engine/render/render_texture.h"
#include "engine/resources/image_codec.h"
#include "engine/resources/resources.h"

namespace Tolvar {

namespace {
[[noreturn]] void Unsupported() {
    throw std::runtime_error("Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.");
}
}  // namespace

std::unique_ptr<Engine::Texture> Converter::ConvertRenderTexture2Texture2D(const Engine::RenderTexture& renderTexture) {
    auto texture = std::make_unique<Engine::Texture>();
    // When the pixels cannot be read back, the result still gets the source's size, so callers
    // receive a texture and never null.
    if (!renderTexture.ReadPixels(*texture)) texture->Resize(renderTexture.width, renderTexture.height);
    return texture;
}

std::unique_ptr<Engine::Texture> Converter::ConvertRenderTexture2Texture2D(std::string_view renderTexturePath) {
    const auto* renderTexture = Engine::Resources::Load<Engine::RenderTexture>(renderTexturePath);
    if (!renderTexture) Unsupported();
    return ConvertRenderTexture2Texture2D(*renderTexture);
}

std::vector<uint8_t> Converter::ConvertRenderTexture2Bitmap(const Engine::RenderTexture& renderTexture) {
    return ConvertTexture2D2Bitmap(*ConvertRenderTexture2Texture2D(renderTexture));
}

std::vector<uint8_t> Converter::ConvertTexture2D2Bitmap(const Engine::Texture& texture) {
    return Engine::EncodePng(texture);
}

std::vector<uint8_t> Converter::ConvertTexture2Bitmap(std::string_view texturePath) {
    if (const auto* texture = Engine::Resources::Load<Engine::Texture>(texturePath))
        return ConvertTexture2D2Bitmap(*texture);
    // Tried only after the plain texture lookup has found nothing.
    if (const auto* renderTexture = Engine::Resources::Load<Engine::RenderTexture>(texturePath))
        return ConvertRenderTexture2Bitmap(*renderTexture);
    Unsupported();
}

}  // namespace Tolvar
