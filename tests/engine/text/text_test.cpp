/*
 * Checks the path from bytes to positioned glyph quads: UTF-8 text is decoded to code points, a
 * font rasterises glyphs on demand into a growing atlas, and layout turns a string plus settings
 * into lines and quads. The font tests work on a real typeface read from disk. Layout results are
 * compared with the font's own metrics, so expectations hold without hard-coded glyph sizes. The
 * last two tests go through static state, the default font registry and the resource store, and
 * clear it when they finish.
 */
#include <gtest/gtest.h>

#include <string>

#include <filesystem>
#include <fstream>

#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"
#include "engine/text/font_loader.h"
#include "engine/text/fonts.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

using namespace Engine;

namespace {
// Absolute path, so the tests that load it need DejaVu Sans installed there. Loading throws when
// the file is missing, which ends such a test with an exception before its first expectation.
const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::unique_ptr<Font> LoadFont(int px = 32) {
    return Font::Load(fontPath, px);
}
}  // namespace

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    } cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x9A\x97", U"\U0001F697"},
        {"a\xE2\x82", U"a\uFFFD\uFFFD"},  // truncated sequence at the end
        {"\xC0\xAF", U"\uFFFD"},          // overlong slash
        {"\xFFx", U"\uFFFDx"},
    };
    // A malformed sequence does not swallow valid text after it: in "\xFFx" the bad byte becomes
    // U+FFFD and the x survives. The number of replacements matters too: the cut-off euro sign
    // yields two, the overlong slash one.
    for (const auto& c : cases) {
        std::u32string got;
        // Next moves i forward itself, which is why the loop header has no increment. It must
        // consume at least one byte even for malformed input, or this loop would never end.
        for (size_t i = 0; i < c.text.size();) got += Utf8::Next(c.text, i);
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // Counts code points, not bytes: two 2-byte letters and a t are five bytes but length 3.
    EXPECT_EQ(Utf8::Length("\xC3\xA9t\xC3\xA9"), 3u);
}

TEST(Font, LoadsMetricsAndRasterisesIntoAtlas) {
    auto font = LoadFont(32);
    EXPECT_EQ(font->PixelSize(), 32);
    EXPECT_GT(font->Ascender(), 20.0f);
    EXPECT_LT(font->Descender(), 0.0f);
    // The descender is negative, so subtracting it adds the depth below the baseline.
    EXPECT_GE(font->LineHeight(), font->Ascender() - font->Descender() - 1.0f);

    // Read before the first GetGlyph, because rasterising happens on that call and is what changes
    // the version.
    const uint32_t before = font->Atlas().Version();
    // The reference is held while the space glyph is fetched and its address is compared at the
    // end, so glyph storage must not move existing entries on insertion.
    const Glyph& a = font->GetGlyph('A');
    EXPECT_TRUE(a.visible);
    EXPECT_GT(a.advance, 10.0f);
    EXPECT_GT(a.size.y, 15.0f);
    EXPECT_NE(font->Atlas().Version(), before);
    // Some coverage landed inside the glyph's atlas rectangle.
    int covered = 0;
    for (int y = a.atlasY; y < a.atlasY + static_cast<int>(a.size.y); ++y)
        for (int x = a.atlasX; x < a.atlasX + static_cast<int>(a.size.x); ++x)
            covered += font->Atlas().GetPixel(x, y).a > 0.5f;
    EXPECT_GT(covered, 20);
    EXPECT_FALSE(font->GetGlyph(' ').visible);
    EXPECT_GT(font->GetGlyph(' ').advance, 0.0f);
    EXPECT_EQ(&font->GetGlyph('A'), &a);  // cached, not rasterised again
}

TEST(Font, AtlasGrowsAndKeepsEarlierGlyphs) {
    auto font = LoadFont(96);
    // Copied, so that the atlas position compared below is the one from before the growth.
    // Sampling the same coordinates afterwards shows that growing neither moved nor erased the
    // glyph.
    const Glyph first = font->GetGlyph('W');
    const Color sample = font->Atlas().GetPixel(first.atlasX + static_cast<int>(first.size.x) / 2,
                                                first.atlasY + static_cast<int>(first.size.y) / 2);
    const uint32_t gen = font->AtlasGeneration();
    const int height = font->Atlas().height;
    for (char32_t c = 0x400; c < 0x500; ++c) font->GetGlyph(c);  // Cyrillic: many big glyphs
    EXPECT_GT(font->Atlas().height, height);
    EXPECT_GT(font->AtlasGeneration(), gen);
    EXPECT_EQ(font->Atlas().GetPixel(first.atlasX + static_cast<int>(first.size.x) / 2,
                                     first.atlasY + static_cast<int>(first.size.y) / 2),
              sample);
}

TEST(Font, BadFileErrorNamesTheFile) {
    // The message is inspected, so the exception is caught by hand. FAIL covers the case where
    // nothing is thrown.
    try {
        Font::Load("/nonexistent/missing.ttf", 32);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/missing.ttf"), std::string::npos);
    }
    // Parentheses matter here: this is 100 bytes of value 7, while braces would make a two-byte
    // vector.
    std::vector<uint8_t> junk(100, 7);
    EXPECT_THROW(Font::FromMemory(junk, 32, "junk.ttf"), std::runtime_error);
}

TEST(TextLayout, AlignsHorizontallyAndVerticallyInTheBox) {
    auto font = LoadFont(32);
    TextSettings s;
    s.size = 64;  // twice the raster size: quads scale
    s.box = {100, 200, 600, 300};
    TextLayout layout;
    // Y grows upwards. For UpperLeft the block's top is at 300, the full box height; for
    // LowerRight it is at h, which puts the block's bottom on the box's lower edge.
    struct Case {
        TextAnchor anchor;
        float expectLeft;  // expected x of the line start relative to box.x
        float expectTop;   // expected top of the block relative to box.y
    };
    // A first pass to obtain w and h, from which the expected positions are computed. The block's
    // size must therefore not depend on the alignment set later.
    LayoutText(*font, "Hello", s, layout);
    const float w = layout.size.x, h = layout.size.y;
    ASSERT_GT(w, 100.0f);
    ASSERT_EQ(layout.quads.size(), 5u);
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 300},
        {TextAnchor::MiddleCenter, (600 - w) / 2, (300 + h) / 2},
        {TextAnchor::LowerRight, 600 - w, h},
    };
    for (const auto& c : cases) {
        s.alignment = c.anchor;
        LayoutText(*font, "Hello", s, layout);
        float minX = 1e9f, maxX = -1e9f, maxY = -1e9f, minY = 1e9f;
        for (const auto& q : layout.quads) {
            minX = std::min(minX, q.min.x);
            maxX = std::max(maxX, q.max.x);
            minY = std::min(minY, q.min.y);
            maxY = std::max(maxY, q.max.y);
        }
        // Glyph bitmaps sit within a few pixels of the advance box.
        EXPECT_NEAR(minX, s.box.x + c.expectLeft, 8.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(maxX, s.box.x + c.expectLeft + w, 10.0f) << static_cast<int>(c.anchor);
        // The vertical checks test containment, not equality, because the ink of "Hello" need not
        // fill the line from ascender to descender.
        EXPECT_LE(maxY, s.box.y + c.expectTop + 1.0f);
        EXPECT_GE(minY, s.box.y + c.expectTop - h - 1.0f);
    }
    // UVs point inside the atlas.
    for (const auto& q : layout.quads) {
        EXPECT_GE(q.uvMin.x, 0.0f);
        EXPECT_LE(q.uvMax.y, 1.0f);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
    }
}

TEST(TextLayout, WrapsAtSpacesSplitsLongWordsAndHonoursNewlines) {
    auto font = LoadFont(32);
    TextSettings s;
    s.size = 32;
    s.wrap = true;
    const float wordWidth = MeasureText(*font, "alpha", 32).x;
    // Two and a half times "alpha" fits two of these words with their space but not three, which
    // forces one break after "beta".
    s.box = {0, 0, wordWidth * 2.5f, 1000};
    TextLayout layout;
    LayoutText(*font, "alpha beta gamma delta", s, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    for (const auto& line : layout.lines) EXPECT_LE(line.width, s.box.width + 0.01f);
    const std::string text = "alpha beta gamma delta";
    // begin and end are offsets into the source string, and the space at the break belongs to
    // neither line: the first covers 0 to 10, the second starts at 11.
    EXPECT_EQ(text.substr(layout.lines[0].begin, layout.lines[0].end - layout.lines[0].begin), "alpha beta");
    EXPECT_EQ(text.substr(layout.lines[1].begin, layout.lines[1].end - layout.lines[1].begin), "gamma delta");
    EXPECT_EQ(layout.quads.size(), 19u);  // letters only

    s.box.width = wordWidth * 0.6f;  // a word wider than the line is split
    LayoutText(*font, "alpha", s, layout);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.quads.size(), 5u);

    s.wrap = false;
    LayoutText(*font, "one\ntwo\n\nfour", s, layout);
    EXPECT_EQ(layout.lines.size(), 4u);
    const float lineH = font->LineHeight();
    // Four lines, the empty one included, are three line steps apart; the first line's ascent and
    // the last line's descent complete the height.
    EXPECT_NEAR(layout.size.y, 3 * lineH + font->Ascender() - font->Descender(), 0.01f);
    EXPECT_EQ(MeasureText(*font, "one\ntwo\n\nfour", 32), layout.size);

    s.lineSpacing = 2.0f;
    LayoutText(*font, "one\ntwo", s, layout);
    // Two lines have one step between them, and a spacing of 2 doubles that step.
    EXPECT_NEAR(layout.size.y, 2 * lineH + font->Ascender() - font->Descender(), 0.01f);
}

TEST(TextLayout, WarmRelayoutAllocatesNothing) {
    auto font = LoadFont(32);
    TextSettings s;
    s.box = {0, 0, 200, 100};
    s.wrap = true;
    TextLayout layout;
    // Warm-up: glyphs get rasterised and the layout's buffers reach their size here. The second
    // call has to reuse this same layout object and text to find everything in place.
    LayoutText(*font, "Coins: 12345 \xE2\x82\xAC and more words", s, layout);
    Testing::AllocScope scope;
    LayoutText(*font, "Coins: 12345 \xE2\x82\xAC and more words", s, layout);
    EXPECT_EQ(scope.Allocations(), 0u);
}

TEST(Fonts, DefaultIsLoadedOnceAndFoundByName) {
    Font& f = Fonts::Default();
    EXPECT_EQ(&Fonts::Default(), &f);
    EXPECT_EQ(Fonts::Find("default"), &f);
    EXPECT_EQ(Fonts::Find("other"), nullptr);
    // Find returns null after this, which shows that it merely looks up and does not load, unlike
    // Default.
    Fonts::Clear();
    EXPECT_EQ(Fonts::Find("default"), nullptr);
}

TEST(Fonts, LoadThroughTheResourceStore) {
    const std::string root = std::string(TOLVAR_BINARY_DIR) + "/text_fonts_fixture";
    std::filesystem::create_directories(root + "/Fonts");
    // Without the overwrite option a second run would throw, because the copy from the previous
    // run is still there.
    std::filesystem::copy_file(fontPath, root + "/Fonts/Sans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the load below reads them.
    std::ofstream(root + "/Fonts/Broken.ttf") << "not a font";
    Resources::SetRoot(root);
    RegisterFontResourceLoader(48);
    // The key is relative to the root and has no extension; the loader registered above supplies
    // the 48 pixel size checked next.
    Font* font = Resources::Load<Font>("Fonts/Sans");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->PixelSize(), 48);
    EXPECT_TRUE(font->GetGlyph('g').visible);
    try {
        Resources::Load<Font>("Fonts/Broken");
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.ttf"), std::string::npos);
    }
    // Root and loader were set through static calls and would outlive this test, so the reset
    // comes last, after the final use of font.
    Resources::Reset();
}
