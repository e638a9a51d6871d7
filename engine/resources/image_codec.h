#pragma once
// PNG in and out of Texture (rows bottom to top in memory, top to bottom in the file).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/texture.h"

namespace Engine {

// Decodes PNG (or any format stb_image reads) into RGBA8; `fileName` only names the source in
// the ResourceError thrown for bad data.
void DecodeImage(std::span<const uint8_t> bytes, const std::string& fileName, Texture& out);
// PNG bytes of the texture (for sharing pictures and the content builder).
std::vector<uint8_t> EncodePng(const Texture& texture);
bool WritePng(const Texture& texture, const std::string& filePath);

}  // namespace Engine
