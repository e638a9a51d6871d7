/*
 * Draws the .png files lying directly in the Sprites folder onto one sheet, six to a row in square
 * cells, and encodes it as a PNG. The checkerboard is painted first because the sprites are then
 * blended over it.
 */
#include "tools/content/contact_sheet.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/content/sprite_canvas.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace Tolvar::Tools {

int WriteContactSheet(const std::filesystem::path& resources, const std::filesystem::path& outputPng) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(resources / "Sprites"))
        if (e.path().extension() == ".png")
            files.push_back(e.path());
    // Directory order is unspecified; sorting gives each sprite a repeatable place.
    std::sort(files.begin(), files.end());
    const int cell = 272, columns = 6;
    // Rounds up: 13 files give 18 / 6 = 3 rows. An empty folder still gets one row of bare
    // checkerboard.
    const int rows = static_cast<int>((files.size() + columns - 1) / columns);
    const int width = cell * columns, height = std::max(1, rows) * cell;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t v = ((x / 16 + y / 16) % 2) ? 200 : 235;
            uint8_t* p = &sheet[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = v, p[1] = v, p[2] = static_cast<uint8_t>(v + 10 > 255 ? 255 : v + 10), p[3] = 255;
        }
    for (size_t i = 0; i < files.size(); ++i) {
        int w, h, n;
        // The final 4 asks for RGBA whatever the file holds, which the four-byte steps below rely
        // on.
        uint8_t* img = stbi_load(files[i].string().c_str(), &w, &h, &n, 4);
        if (!img)
            throw std::runtime_error("cannot read " + files[i].string());
        // A sprite 100 wide starts 86 pixels into its cell; one wider than 272 starts at 0 and
        // loses its right side.
        const int ox = static_cast<int>(i % columns) * cell + (cell - std::min(w, cell)) / 2;
        const int oy = static_cast<int>(i / columns) * cell + (cell - std::min(h, cell)) / 2;
        for (int y = 0; y < std::min(h, cell); ++y)
            for (int x = 0; x < std::min(w, cell); ++x) {
                const uint8_t* s = &img[(static_cast<size_t>(y) * w + x) * 4];
                uint8_t* d = &sheet[(static_cast<size_t>(oy + y) * width + ox + x) * 4];
                // Only colour is blended, so the sheet stays opaque; adding 0.5 rounds to nearest.
                const float a = s[3] / 255.0f;
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(s[k] * a + d[k] * (1 - a) + 0.5f);
            }
        stbi_image_free(img);
    }
    const std::vector<uint8_t> png = EncodePng(width, height, sheet);
    std::ofstream(outputPng, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<int>(files.size());
}

}  // namespace Tolvar::Tools
