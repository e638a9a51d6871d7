#pragma once
// A TrueType/OpenType face rasterised at one pixel size into a glyph atlas. The atlas is a core
// Texture (white, coverage in alpha) grown on demand; glyphs are rasterised the first time they
// are asked for. Text drawn at other sizes scales the quads (size / PixelSize()).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/texture.h"

namespace Engine {

struct Glyph {
    // Bitmap placement relative to the pen on the baseline, y up, in font pixels.
    Vector2 offset;  // bottom-left corner of the bitmap
    Vector2 size;
    float advance = 0;
    // Bitmap rectangle in the atlas, in atlas pixels (rows bottom to top like the texture).
    int atlasX = 0, atlasY = 0;
    bool visible = false;  // has a bitmap (space has none)
};

class Font : public Asset {
public:
    // Loads a font file. Fails with std::runtime_error naming the file when it cannot be read
    // or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path, int pixelSize);
    static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> data, int pixelSize,
                                            const std::string& name);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize; }
    // Font pixels above (positive) and below (negative) the baseline, and baseline to baseline.
    float Ascender() const { return ascender; }
    float Descender() const { return descender; }
    float LineHeight() const { return lineHeight; }

    // The glyph for a code point (the face's missing-glyph box when it has none), rasterised
    // into the atlas on first use. The reference stays valid for the font's life.
    const Glyph& GetGlyph(char32_t codePoint);
    // Horizontal kerning between two code points, in font pixels (0 when the face has none).
    float Kerning(char32_t left, char32_t right) const;

    Texture& Atlas() { return atlas; }
    const Texture& Atlas() const { return atlas; }
    // Changes when the atlas was resized, i.e. when UVs computed earlier became wrong.
    // (Adding glyphs without resizing keeps earlier UVs valid.)
    uint32_t AtlasGeneration() const { return atlasGeneration; }
    // Counts atlas resizes of every font in the process: a draw list built while it moved may
    // hold stale UVs and is worth building again.
    static uint32_t AnyAtlasResizes() { return anyAtlasResizes; }
    // The atlas UV rectangle of a glyph, valid for the current generation.
    Rect GlyphUv(const Glyph& glyph) const;

private:
    struct Face;
    Font() = default;
    void Init(std::vector<uint8_t> data, int pixelSize, const std::string& name);
    Glyph Rasterise(char32_t codePoint);
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    std::unique_ptr<Face> face;
    int pixelSize = 0;
    float ascender = 0, descender = 0, lineHeight = 0;
    bool hasKerning = false;

    Texture atlas;
    uint32_t atlasGeneration = 1;
    // Shelf packing: rows of the tallest glyph placed on them, filled left to right.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;

    Glyph ascii[128];
    bool asciiReady[128] = {};
    std::unordered_map<char32_t, Glyph> others;
    static inline uint32_t anyAtlasResizes = 0;
};

}  // namespace Engine
