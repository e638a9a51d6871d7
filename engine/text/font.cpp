/*
 * Loads a font through FreeType and draws glyphs on first use into one RGBA atlas, packed in
 * shelves. GetGlyph caches what Rasterise produces; Rasterise asks Place for room, and Place calls
 * Grow when the atlas is full. Glyphs store texel positions, not UVs, because the atlas may get
 * taller later; GlyphUv converts them with the current size.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Engine {

namespace {
constexpr int atlasWidth = 1024;
constexpr int initialAtlasHeight = 256;
constexpr int maxAtlasHeight = 4096;
constexpr int padding = 1;  // empty texels around each glyph so bilinear sampling does not bleed
}  // namespace

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> data;  // FreeType reads the face from this buffer for its whole life
    ~Face() {
        // The face goes before the library it belongs to. Either may still be null when Init
        // throws partway, and the buffer, being a member, is freed only after this body.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

std::unique_ptr<Font> Font::Load(const std::string& path, int pixelSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Font file " + path + " cannot be read");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = FromMemory(std::move(data), pixelSize, path);
    font->SetPath(path);
    return font;
}

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> data, int pixelSize, const std::string& name) {
    std::unique_ptr<Font> font(new Font());
    font->Init(std::move(data), pixelSize, name);
    return font;
}

// Defined here, where Face is a complete type, as its unique_ptr needs for deletion.
Font::~Font() = default;

void Font::Init(std::vector<uint8_t> data, int size, const std::string& name) {
    if (size <= 0)
        throw std::runtime_error("Font " + name + ": pixel size must be positive");
    SetName(name);
    face = std::make_unique<Face>();
    face->data = std::move(data);
    if (FT_Init_FreeType(&face->library) != 0)
        throw std::runtime_error("Font " + name + ": FreeType failed to start");
    if (face->data.empty() ||
        FT_New_Memory_Face(face->library, face->data.data(), static_cast<FT_Long>(face->data.size()), 0,
                           &face->face) != 0)
        throw std::runtime_error("Font " + name + " is not a font file FreeType can read");
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(size)) != 0)
        throw std::runtime_error("Font " + name + ": pixel size " + std::to_string(size) +
                                 " is not available");
    pixelSize = size;
    const FT_Size_Metrics& m = face->face->size->metrics;
    // FreeType metrics are in 1/64 pixel: 1216 becomes 19 pixels.
    ascender = static_cast<float>(m.ascender) / 64.0f;
    descender = static_cast<float>(m.descender) / 64.0f;
    lineHeight = static_cast<float>(m.height) / 64.0f;
    hasKerning = FT_HAS_KERNING(face->face);

    atlas.SetName(name + " atlas");
    atlas.Resize(atlasWidth, initialAtlasHeight);
    // White everywhere so filtered edges do not darken; coverage lives in alpha.
    for (size_t i = 0; i < atlas.pixels.size(); i += 4) std::memset(&atlas.pixels[i], 255, 3);
}

// Code points below 128 use a direct table, the rest a map. Failed or blank glyphs are cached too
// and not tried again. A first use may grow the atlas, so UVs taken before the call can be out of
// date after it.
const Glyph& Font::GetGlyph(char32_t cp) {
    if (cp < 128) {
        if (!asciiReady[cp]) {
            ascii[cp] = Rasterise(cp);
            asciiReady[cp] = true;
        }
        return ascii[cp];
    }
    auto it = others.find(cp);
    if (it != others.end())
        return it->second;
    return others.emplace(cp, Rasterise(cp)).first->second;
}

// Returns the pixels to add between the pair, often negative, or 0 when the font has no kerning
// table or the lookup fails.
float Font::Kerning(char32_t left, char32_t right) const {
    if (!hasKerning)
        return 0.0f;
    const FT_UInt a = FT_Get_Char_Index(face->face, left), b = FT_Get_Char_Index(face->face, right);
    FT_Vector k{};
    if (FT_Get_Kerning(face->face, a, b, FT_KERNING_DEFAULT, &k) != 0)
        return 0.0f;
    return static_cast<float>(k.x) / 64.0f;
}

// Compute this after fetching glyphs, not before: a glyph at row 64 has v 0.25 in a 256-row atlas,
// but 0.125 once it has doubled to 512.
Rect Font::GlyphUv(const Glyph& g) const {
    const float w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
    return {g.atlasX / w, g.atlasY / h, g.size.x / w, g.size.y / h};
}

Glyph Font::Rasterise(char32_t cp) {
    Glyph g;
    FT_Face f = face->face;
    // If the character cannot be loaded, glyph 0, the font's missing-glyph shape, is tried
    // instead.
    if (FT_Load_Char(f, cp, FT_LOAD_RENDER) != 0 && FT_Load_Glyph(f, 0, FT_LOAD_RENDER) != 0)
        return g;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    // Blank glyphs such as the space keep their advance but take no atlas room and stay invisible.
    if (w == 0 || h == 0 || bmp.pixel_mode != FT_PIXEL_MODE_GRAY)
        return g;
    int x = 0, y = 0;
    if (!Place(w, h, x, y))
        return g;  // atlas at its limit: the glyph stays invisible
    for (int row = 0; row < h; ++row) {
        // FreeType rows run top to bottom, texture rows bottom to top.
        const uint8_t* src = bmp.buffer + static_cast<ptrdiff_t>(row) * bmp.pitch;
        // With y = 1 and h = 10, source row 0 lands in atlas row 10 and row 9 in row 1. Only the
        // fourth byte of each texel is written, leaving the colour white.
        uint8_t* dst = &atlas.pixels[(static_cast<size_t>(y + h - 1 - row) * atlas.width + x) * 4];
        for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
    }
    atlas.MarkChanged();
    // The offset runs from the pen position on the baseline to the bitmap's bottom-left corner: a
    // top of 12 and a height of 15 give -3, below the baseline.
    g.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.atlasX = x;
    g.atlasY = y;
    g.visible = true;
    return g;
}

// Fills shelves left to right and stacks them upwards. From shelfX 0, a glyph 10 wide takes
// columns 1 to 10 and the next starts at 12, leaving column 11 empty.
bool Font::Place(int w, int h, int& x, int& y) {
    const int pw = w + padding, ph = h + padding;
    // Rejecting glyphs that could never fit guarantees that the loop ends.
    if (pw + padding > atlasWidth || ph + padding > maxAtlasHeight)
        return false;
    for (;;) {
        if (shelfX + pw + padding > atlas.width) {  // next shelf
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + ph + padding <= atlas.height && shelfX + pw + padding <= atlas.width) {
            x = shelfX + padding;
            y = shelfY + padding;
            shelfX += pw;
            // The tallest glyph sets where the next shelf starts.
            if (ph > shelfHeight)
                shelfHeight = ph;
            return true;
        }
        if (atlas.height >= maxAtlasHeight)
            return false;
        // The shelf position is kept, so the next pass retries the same spot with twice the
        // height.
        Grow();
    }
}

void Font::Grow() {
    // Only taller: rows keep their place, so the pixel data is extended, never moved.
    const size_t oldSize = atlas.pixels.size();
    // The old pixels are taken out before the resize and copied back after it. One block copy is
    // enough because the width, and so the row length, is unchanged.
    std::vector<uint8_t> old = std::move(atlas.pixels);
    atlas.Resize(atlas.width, atlas.height * 2);
    std::memcpy(atlas.pixels.data(), old.data(), oldSize);
    for (size_t i = oldSize; i < atlas.pixels.size(); i += 4) std::memset(&atlas.pixels[i], 255, 3);
    // Counted after the resize, since every UV computed from the old height is now wrong.
    ++atlasGeneration;
    ++anyAtlasResizes;
}

}  // namespace Engine
