/*
 * Checks the sprite registry from sidecar JSON to lookup. ParseSidecar turns text and a texture
 * into named sprites, Get and Find read them back, and RegisterFolder does the same for images
 * found through the resource store. Bad input and missing names are reported by exceptions whose
 * text is part of the contract. The registry is reached through static calls and shared between
 * tests, so the last two tests end by clearing it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/image_codec.h"
#include "engine/resources/resources.h"
#include "engine/ui/sprites.h"

using namespace Engine;

TEST(Sprites, SidecarDescribesOneSpriteOrAList) {
    Texture texture;
    texture.Resize(64, 32);
    Sprites::ParseSidecar(R"({"pivot": [0.5, 0], "border": [4, 5, 6, 7], "pixelsPerUnit": 50})",
                          "button.json", texture, "button");
    const Sprite& b = Sprites::Get("button");
    EXPECT_EQ(b.texture, &texture);
    // The sidecar gives no rect, so the sprite covers the whole 64x32 texture.
    EXPECT_EQ(b.rect, (Rect{0, 0, 64, 32}));
    EXPECT_EQ(b.pivot, Vector2(0.5f, 0));
    EXPECT_EQ(b.border, Vector4(4, 5, 6, 7));
    EXPECT_EQ(b.pixelsPerUnit, 50);

    Sprites::ParseSidecar(
        R"({"sprites": [{"name": "a", "rect": [0, 0, 16, 8]}, {"name": "b", "rect": [16, 8, 16, 24]}]})",
        "icons.json", texture, "icons");
    EXPECT_EQ(Sprites::Get("a").rect, (Rect{0, 0, 16, 8}));  // texture pixels, origin bottom-left
    EXPECT_EQ(Sprites::Get("b").rect, (Rect{16, 8, 16, 24}));
    // With a list, the names come from its entries; the name passed as the last argument is not
    // registered.
    EXPECT_EQ(Sprites::Find("icons"), nullptr);
    // The rect starts at y 8 in a texture 32 high, so its UV origin is 8 / 32 = 0.25.
    EXPECT_NEAR(Sprites::Get("b").UvRect().y, 0.25f, 1e-6f);

    // A name given again points at the new sprite; the old one stays valid.
    const Sprite* old = &Sprites::Get("a");
    Sprites::ParseSidecar(R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8]}]})", "more.json", texture,
                          "more");
    EXPECT_EQ(Sprites::Get("a").rect.width, 8);
    EXPECT_EQ(old->rect.width, 16);
}

TEST(Sprites, BadSidecarsNameTheFileAndField) {
    Texture texture;
    texture.Resize(64, 32);
    // Numbers are chosen against the 64x32 image: the borders of 40 and 40 add up to 80, more than
    // either side, and a rect at x 60 with width 10 ends at 70, past 64.
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"pivot": [1]})", "'pivot'"},
        {R"({"border": [40, 0, 40, 0]})", "'border'"},
        {R"({"sprites": [{"rect": [0, 0, 1, 1]}]})", "'sprites[0].name'"},
        {R"({"sprites": [{"name": "x"}]})", "'sprites[0].rect'"},
        {R"({"sprites": [{"name": "x", "rect": [60, 0, 10, 10]}]})", "outside the 64x32 image"},
        {R"({"pixelsPerUnit": -1})", "'pixelsPerUnit'"},
    };
    for (const auto& c : cases) {
        try {
            Sprites::ParseSidecar(c.json, "ui/bad.json", texture, "bad");
            // Reached when nothing was thrown; ADD_FAILURE does not return, so the remaining cases
            // still run.
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("ui/bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
    EXPECT_THROW(Sprites::LoadSidecar("/nonexistent/x.json", texture, "x"), std::runtime_error);
}

TEST(Sprites, LookupFailsWithTheNameAndWhiteIsShared) {
    try {
        Sprites::Get("missing-one");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Sprite missing-one is not found.");
    }
    Sprite& w = Sprites::White();
    EXPECT_EQ(&Sprites::White(), &w);
    EXPECT_EQ(w.texture->GetPixel(1, 1), Color::White());
    Sprites::Clear();
    EXPECT_EQ(Sprites::Find("white"), nullptr);
}

TEST(Sprites, RegistersWhatTheResourceStoreLoadsByName) {
    const std::string root = std::string(TOLVAR_BINARY_DIR) + "/ui_sprites_fixture";
    std::filesystem::create_directories(root + "/UI");
    Texture t;
    t.Resize(8, 8);
    ASSERT_TRUE(WritePng(t, root + "/UI/panel.png"));
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // RegisterFolder reads it.
    std::ofstream(root + "/UI/panel.sprite.json") << R"({"border": [2, 2, 2, 2]})";
    Resources::SetRoot(root);
    // The image and its sidecar count as one sprite, registered under the file name without
    // extensions.
    EXPECT_EQ(Sprites::RegisterFolder("UI"), 1u);
    const Sprite& panel = Sprites::Get("panel");
    EXPECT_EQ(panel.border, Vector4(2, 2, 2, 2));
    EXPECT_EQ(panel.texture->width, 8);
    Sprites::Clear();
    Resources::Reset();
}
