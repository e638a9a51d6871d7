/*
 * Converts between encoded image bytes and RGBA8 textures through stb. Textures keep their bottom
 * row first while image files start at the top, so both directions turn the rows over. Bad input
 * shows as a ResourceError when decoding, and as an empty vector or false when encoding.
 */
#include "engine/resources/image_codec.h"

#include <cstring>
#include <fstream>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/resources/resource_error.h"

namespace Engine {

void DecodeImage(std::span<const uint8_t> bytes, const std::string& fileName, Texture& out) {
    if (bytes.empty())
        throw ResourceError(fileName, "image file is empty");
    // `channels` receives the file's own count; the final 4 in the call makes stb deliver RGBA
    // whatever that count is.
    int w = 0, h = 0, channels = 0;
    // Decode top row first, then copy rows in reverse: stb's global flip flag is not thread-local.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data)
        throw ResourceError(fileName, std::string("not a readable image (") + stbi_failure_reason() + ")");
    out.Resize(w, h);
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, file row 0 lands in memory row 2 and file row 2 in memory row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(h - 1 - y) * row], data + y * row, row);
    stbi_image_free(data);
    out.MarkChanged();
}

namespace {
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(const Texture& texture) {
    std::vector<uint8_t> out;
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() < static_cast<size_t>(texture.width) * texture.height * 4)
        return out;
    // A 2x3 texture has stride 8, so `top` lies 16 bytes in and the encoder steps back to 8, then
    // 0.
    const int stride = texture.width * 4;
    // Start at the last row with a negative stride: the file wants the top row first.
    const uint8_t* top = texture.pixels.data() + static_cast<size_t>(texture.height - 1) * stride;
    stbi_write_png_to_func(AppendBytes, &out, texture.width, texture.height, 4, top, -stride);
    return out;
}

bool WritePng(const Texture& texture, const std::string& filePath) {
    const std::vector<uint8_t> bytes = EncodePng(texture);
    // Returning before the file is opened keeps an existing file from being truncated when there
    // is nothing to write.
    if (bytes.empty())
        return false;
    std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace Engine
