/*
 * Checks loading of resources by path, part name and class, and the name indexes that the sprite
 * and material managers build over their folders. Each test writes its files first and then calls
 * Use(), which points the resources at the temporary folder. The managers keep their index between
 * calls, so a test that adds files calls ResetForTests() and Use() before it asks again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/material.h"
#include "engine/resources/image_codec.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "framework/managers/materials_manager.h"
#include "framework/managers/resources_manager.h"
#include "framework/managers/sprites_manager.h"

using namespace Tolvar;
namespace fs = std::filesystem;

namespace {

// SetUp() only prepares an empty folder. Unlike a fixture with fixed content, it leaves setting
// the root to the test, once the files are in place.
class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tolvar-resources-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void Png(const std::string& relative) const {
        fs::create_directories((root / relative).parent_path());
        Engine::Texture t;
        // The sheet is 8 by 4, so the rects [0, 0, 4, 4] and [4, 0, 4, 4] used below split it into
        // two equal halves.
        t.Resize(8, 4);
        // A failed ASSERT returns from this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(Engine::WritePng(t, (root / relative).string()));
    }
    void Use() const { Engine::Resources::SetRoot(root.string()); }

    fs::path root;
};

// Materials as one-line files naming a colour; the engine's own format is not under test here.
void RegisterTestMaterials() {
    Engine::Resources::RegisterLoader<Engine::Material>(
        {".mat"}, [](const Engine::ResourceFile&) -> std::unique_ptr<Engine::Asset> {
            // The file text is ignored and no name is set here, yet the material is later found as
            // "paint", so the name comes from the file.
            return std::make_unique<Engine::Material>();
        });
}

}  // namespace

TEST_F(Folders, ResourcesManagerLoadsPartsByNameAndClass) {
    Png("Sprites/sheet.png");
    Write("Sprites/sheet.sprite.json",
          R"({"sprites": [{"name": "Wheel", "rect": [0, 0, 4, 4]}, {"name": "Door", "rect": [4, 0, 4, 4]}]})");
    Write("Texts/note.txt", "hello");
    Use();
    using Serialization::ResourcesManager;
    // Without a part name, an empty path, a missing file or a file of another class gives null and
    // does not throw.
    EXPECT_EQ(ResourcesManager::Load<Engine::Sprite>(""), nullptr);
    EXPECT_EQ(ResourcesManager::Load<Engine::TextAsset>("Texts/missing"), nullptr);
    EXPECT_EQ(ResourcesManager::Load<Engine::Sprite>("Texts/note"), nullptr);  // another class: none
    ASSERT_NE(ResourcesManager::Load<Engine::TextAsset>("Texts/note"), nullptr);

    // The text after % picks one part of the file; the index stays filed under the path before it,
    // "Sprites/sheet".
    Engine::Sprite* wheel = ResourcesManager::Load<Engine::Sprite>("Sprites/sheet%Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->Name(), "Wheel");
    EXPECT_FLOAT_EQ(wheel->rect.width, 4.0f);
    const auto& index = ResourcesManager::LoadedObjects().at("Sprites/sheet");
    EXPECT_TRUE(index.contains("Wheel_Sprite"));
    EXPECT_TRUE(index.contains("Door_Sprite"));
    EXPECT_EQ(ResourcesManager::GetObjKey(*wheel, typeid(Engine::Sprite)), "Wheel_Sprite");
    // The key pairs the part name with the requested class: a Wheel texture is not there.
    EXPECT_THROW(ResourcesManager::Load<Engine::Texture>("Sprites/sheet%Wheel"), std::out_of_range);
    // Once a part is named, a miss throws instead of giving null. Callers must handle the two
    // kinds of failure differently.
    EXPECT_THROW(ResourcesManager::Load<Engine::Sprite>("Sprites/sheet%Roof"), std::out_of_range);
}

TEST_F(Folders, SpritesManagerIndexesItsFolderByName) {
    Png("Sprites/icons/coin.png");
    Png("Sprites/star.png");
    Png("Textures/star.png");  // outside the folder
    Use();
    using Managers::SpritesManager;
    EXPECT_EQ(SpritesManager::GetSprites().size(), 2u);
    // Only the file name counts as the key; the icons subfolder is not part of it.
    EXPECT_EQ(SpritesManager::GetSpritesByName("coin").Name(), "coin");
    try {
        SpritesManager::GetSpritesByName("heart");
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Sprite with name <b>heart</b> did not found");
    }

    // Drops the index so that the next GetSprites() builds it again and meets both coin files,
    // which clash although their folders differ.
    SpritesManager::ResetForTests();
    Png("Sprites/other/coin.png");
    Use();
    try {
        SpritesManager::GetSprites();
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Sprite with name <b>coin</b> already added to the dictionary");
    }
}

TEST_F(Folders, MaterialsManagerIndexesItsFolderByName) {
    Write("Materials/road.mat", "grey");
    Write("Materials/cars/paint.mat", "red");
    Use();
    RegisterTestMaterials();
    using Managers::MaterialsManager;
    EXPECT_EQ(MaterialsManager::GetMaterials().size(), 2u);
    EXPECT_EQ(MaterialsManager::GetMaterialByName("paint").Name(), "paint");
    try {
        MaterialsManager::GetMaterialByName("glass");
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Material with name <b>glass</b> did not found");
    }

    MaterialsManager::ResetForTests();
    Write("Materials/old/road.mat", "grey");
    // The loader registered above stays in force when the root is set again, so it is not
    // registered a second time.
    Use();
    try {
        MaterialsManager::GetMaterials();
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Material with name <b>road</b> already added to the dictionary");
    }
}
