/*
 * Checks how PNG files turn into textures and sprites, and how a JSON sidecar beside the picture
 * changes the result. Apart from the codec round trip, which stays in memory, each test writes
 * files into the fixture's temporary folder and loads them through Resources by their path without
 * extension. The same six-pixel picture serves all of those tests, so the expected sizes and
 * rectangles go back to its width of 3 and height of 2.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "engine/core/texture.h"
#include "engine/resources/image_codec.h"
#include "resource_fixture.h"

using namespace Engine;
using Engine::Testing::ResourceFolder;

namespace {

// A 3x2 PNG written top row first, as image files are: top row red, bottom row blue.
std::vector<uint8_t> TopRedBottomBluePng() {
    // Bytes go in as red, green, blue, alpha. The last column gets alpha 128 instead of 255, so a
    // reader that drops or alters alpha is noticed.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool top = y == 0;
            rgba.insert(rgba.end(),
                        {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255), uint8_t(x == 2 ? 128 : 255)});
        }
    std::vector<uint8_t> png;
    // The last argument is the row stride in bytes: 3 pixels of 4 channels make 12.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // context is the address of png passed below. Appending keeps the result right however
            // many chunks the writer hands over.
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, 3, 2, 4, rgba.data(), 12);
    return png;
}

}  // namespace

TEST_F(ResourceFolder, PngLoadsWithRowsBottomToTop) {
    Write("Textures/flag.png", TopRedBottomBluePng());
    Texture* texture = Resources::Load<Texture>("Textures/flag");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(texture->Name(), "flag");
    EXPECT_EQ(texture->GetPixel(0, 1), Color::Red());  // y = height - 1 is the top row
    EXPECT_EQ(texture->GetPixel(1, 0), Color::Blue());
    // Column 2 was written with alpha 128, which becomes 128 / 255, about 0.502.
    EXPECT_NEAR(texture->GetPixel(2, 0).a, 128 / 255.0f, 1e-6f);
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    Texture source;
    source.Resize(4, 3);
    // Red runs 0, 60, 120, 180 along x and green 0, 100, 200 along y, so no two pixels are equal
    // and a mirrored or shifted row would break the comparison.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetPixel(x, y, Color::FromRgba8(uint8_t(x * 60), uint8_t(y * 100), 7, 200));
    Texture back;
    DecodeImage(EncodePng(source), "memory", back);
    ASSERT_EQ(back.width, 4);
    ASSERT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, source.pixels);
    // A texture without pixels encodes to no bytes at all.
    EXPECT_TRUE(EncodePng(Texture{}).empty());
}

TEST_F(ResourceFolder, PngWithoutSidecarIsOneFullSprite) {
    Write("Sprites/coin.png", TopRedBottomBluePng());
    Sprite* sprite = Resources::Load<Sprite>("Sprites/coin");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, Resources::Load<Texture>("Sprites/coin"));  // one shared texture
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->Name(), "coin");
    // With no sidecar the pivot is the centre and the scale is 100 pixels per unit.
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
    // The sidecar-free PNG is listed once, and a sidecar is never a resource of its own.
    Write("Sprites/coin.sprite.json", "{\"pixelsPerUnit\": 50}");
    EXPECT_EQ(Resources::ListFolder("Sprites"), std::vector<std::string>{"Sprites/coin"});
}

TEST_F(ResourceFolder, SpriteSheetPartsComeFromTheSidecar) {
    Write("UI/atlas.png", TopRedBottomBluePng());
    Write("UI/atlas.sprite.json", R"({
        "pivot": [0, 1], "pixelsPerUnit": 32,
        "sprites": [
            {"name": "left", "rect": [0, 0, 1, 2]},
            {"name": "right", "rect": [1, 0, 2, 2], "pivot": [0.25, 0.75], "border": [1, 0, 0, 1]}
        ]})");
    Sprite* main = Resources::Load<Sprite>("UI/atlas");
    // The text after '%' picks a sprite by its name in the sidecar; the text before it is the
    // sheet's path.
    Sprite* left = Resources::Load<Sprite>("UI/atlas%left");
    Sprite* right = Resources::Load<Sprite>("UI/atlas%right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(main, left);  // the first rectangle stands for the sheet
    EXPECT_EQ(left->texture, right->texture);
    // x 1 plus width 2 reaches exactly the texture width of 3, which still counts as inside.
    EXPECT_EQ(right->rect, (Rect{1, 0, 2, 2}));
    EXPECT_FLOAT_EQ(left->pivot.y, 1.0f);  // sheet defaults apply where a sprite says nothing
    EXPECT_FLOAT_EQ(left->pixelsPerUnit, 32.0f);
    EXPECT_FLOAT_EQ(right->pivot.x, 0.25f);
    EXPECT_FLOAT_EQ(right->border.x, 1.0f);
    EXPECT_EQ(right->Path(), "UI/atlas%right");
    // An unknown sprite name gives null, whereas a broken sidecar throws.
    EXPECT_EQ(Resources::Load<Sprite>("UI/atlas%middle"), nullptr);
    // A folder's sprites include every sprite of every sheet, in file order.
    Write("UI/button.png", TopRedBottomBluePng());
    std::vector<std::string> names;
    for (Sprite* s : Resources::LoadAll<Sprite>("UI")) names.push_back(s->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"left", "right", "button"}));
}

TEST_F(ResourceFolder, SidecarSetsTheTextureSampling) {
    Write("UI/pixel.png", TopRedBottomBluePng());
    Write("UI/pixel.sprite.json", R"({"filter": "point", "wrap": "repeat", "mipmaps": true})");
    Write("UI/plain.png", TopRedBottomBluePng());
    const Texture* pixel = Resources::Load<Texture>("UI/pixel");
    const Texture* plain = Resources::Load<Texture>("UI/plain");
    EXPECT_EQ(pixel->filter, FilterMode::Point);
    EXPECT_EQ(pixel->wrap, WrapMode::Repeat);
    EXPECT_TRUE(pixel->mipmaps);
    // This picture has no sidecar, so it shows the defaults; the settings of its neighbour in the
    // folder do not carry over.
    EXPECT_EQ(plain->filter, FilterMode::Bilinear);
    EXPECT_EQ(plain->wrap, WrapMode::Clamp);
}

TEST_F(ResourceFolder, BadSidecarsThrowNamingTheSidecarAndField) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Each row has one mistake and a piece of the message it must produce. For the rectangle [2,
    // 0, 2, 2], x 2 plus width 2 gives 4, past the texture width of 3.
    const std::vector<Case> cases{
        {"{\"pivot\": [0.5, ", "malformed JSON"},
        {"[1, 2]", "JSON object"},
        {"{\"pivot\": [1]}", "'pivot'"},
        {"{\"pixelsPerUnit\": -3}", "'pixelsPerUnit'"},
        {"{\"sprites\": [{\"rect\": [0, 0, 1, 1]}]}", "sprites[0].'name'"},
        {"{\"sprites\": [{\"name\": \"a\"}]}", "'rect' is required"},
        {"{\"sprites\": [{\"name\": \"a\", \"rect\": [2, 0, 2, 2]}]}", "outside the texture"},
        {"{\"sprites\": {}}", "'sprites'"},
        {"{\"filter\": \"nearest\"}", "'filter' must be one of: point, bilinear"},
        {"{\"mipmaps\": 1}", "'mipmaps'"},
    };
    Write("UI/sheet.png", TopRedBottomBluePng());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string sidecar = Write("UI/sheet.sprite.json", c.json);
        // Every round reuses the same path, so loaded assets are dropped before the new sidecar is
        // tried.
        Resources::UnloadAll();
        // A load that returns normally reaches ADD_FAILURE; an exception of another type is not
        // caught here and fails the test.
        try {
            Resources::Load<Sprite>("UI/sheet");
            ADD_FAILURE() << "no error";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), sidecar);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}
