/*
 * Registers a resource loader that builds a Font from the bytes of a .ttf or .otf file at the
 * captured pixel size, and rethrows a std::runtime_error as a ResourceError carrying the file's
 * path.
 */
#include "engine/text/font_loader.h"

#include <vector>

#include "engine/resources/resources.h"

namespace Engine {

void RegisterFontResourceLoader(int pixelSize) {
    Resources::RegisterLoader<Font>(
        {".ttf", ".otf"},
        [pixelSize](const ResourceFile& file) -> std::unique_ptr<Asset> {
            try {
                return Font::FromMemory(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()), pixelSize,
                                        file.resourcePath);
            } catch (const std::runtime_error& e) {
                throw ResourceError(file.filePath, e.what());
            }
        },
        {}, "Font");
}

}  // namespace Engine
