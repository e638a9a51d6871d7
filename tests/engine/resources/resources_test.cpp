/*
 * Exercises the resource store from path lookup to caching, folder walks, warnings and error
 * reports. The tests write small files through the fixture, ask Resources for them by type and
 * path, and compare pointers, contents or captured log text. A made-up asset type with its own
 * line-based reader shows how loaders from outside plug in and how one file can supply several
 * named parts. Loaded assets outlive changes to their files until UnloadAll, so the order of
 * Write, Load and UnloadAll decides what a test sees.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/core/texture.h"
#include "engine/resources/glb.h"
#include "engine/resources/image_codec.h"
#include "engine/resources/text_asset.h"
#include "engine/testing/alloc_counter.h"
#include "resource_fixture.h"

using namespace Engine;
using Engine::Testing::ResourceFolder;

namespace {

std::vector<uint8_t> TinyPng() {
    Texture t;
    t.Resize(2, 2);
    t.SetPixel(0, 0, Color::Red());
    return EncodePng(t);
}

// A type of asset another module would bring: one file holds several named parts.
class Deck : public Asset {
public:
    // Holds the length of the line the part was read from.
    int value = 0;
};

// Makes one part per line, named after the line, so "ace\nking" gives ace with value 3 and king
// with value 4. Empty text gives no parts, and a final newline adds no empty one, because the rest
// is then empty and the loop ends. The line "boom" throws, which stands for a reader that fails
// halfway.
std::vector<std::unique_ptr<Asset>> ReadDeck(const ResourceFile& file) {
    std::vector<std::unique_ptr<Asset>> parts;
    std::string_view text = file.Text();
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Without a newline end is npos, and substr then takes all that is left.
        const std::string_view line = text.substr(0, end);
        if (line == "boom")
            throw std::runtime_error("bad card");
        auto deck = std::make_unique<Deck>();
        deck->SetName(std::string(line));
        deck->value = static_cast<int>(line.size());
        parts.push_back(std::move(deck));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return parts;
}

}  // namespace

TEST_F(ResourceFolder, LoadsTextByPathAndKeepsTheSameAsset) {
    Write("Settings/settings.yaml", "audio:\n  music: true\n");
    TextAsset* text = Resources::Load<TextAsset>("Settings/settings");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "audio:\n  music: true\n");
    EXPECT_EQ(text->Bytes().size(), text->Text().size());
    EXPECT_EQ(text->Name(), "settings");
    EXPECT_EQ(text->Path(), "Settings/settings");
    // Both the typed call and the one taking a type_index must return the very same object, not an
    // equal copy.
    EXPECT_EQ(Resources::Load<TextAsset>("Settings/settings"), text);
    EXPECT_EQ(Resources::Load("Settings/settings", typeid(TextAsset)), text);
    // Dots inside the stem belong to the name: "settings.analytics" is its own resource.
    Write("Settings/settings.analytics.yaml", "a: 1");
    ASSERT_NE(Resources::Load<TextAsset>("Settings/settings.analytics"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Settings/settings.analytics")->Text(), "a: 1");
}

TEST_F(ResourceFolder, StemWithTwoExtensionsIsReadByTheRequestedType) {
    Write("UI/logo.png", TinyPng());
    Write("UI/logo.json", "{\"title\": 1}");
    // The path is the same in both calls, so the requested type alone decides: the JSON file for
    // TextAsset, the PNG for Texture.
    TextAsset* text = Resources::Load<TextAsset>("UI/logo");
    Texture* texture = Resources::Load<Texture>("UI/logo");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(text->Text(), "{\"title\": 1}");
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(Resources::Load<Mesh>("UI/logo"), nullptr);  // no loader of that type for either file
    EXPECT_EQ(Resources::ListFolder("UI"), std::vector<std::string>{"UI/logo"});
}

TEST_F(ResourceFolder, LoadAllWalksSubfoldersInPathOrder) {
    // Each file's content is its own path. "Levelsx" begins with the same letters as "Levels" but
    // is another folder, so matching a bare prefix would wrongly include it.
    for (const char* file : {"Levels/b.json", "Levels/sub/c.json", "Levels/a.json", "Levels/B_upper.yaml",
                             "Levels/sub/deeper/a.txt", "Levelsx/outside.json", "Other.json"})
        Write(file, file);
    Write("Levels/picture.png", TinyPng());  // not a text asset: skipped
    std::vector<std::string> names;
    for (TextAsset* t : Resources::LoadAll<TextAsset>("Levels")) names.push_back(t->Path());
    // Paths compare by character code, so upper-case 'B' comes before lower-case 'a', and "sub/c"
    // comes before "sub/deeper/a".
    const std::vector<std::string> expected{"Levels/B_upper", "Levels/a", "Levels/b", "Levels/sub/c",
                                            "Levels/sub/deeper/a"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Levels/").size(), 5u);  // a trailing slash means the same
    // The empty path means the whole root: five texts under Levels plus "Levelsx/outside" and
    // "Other".
    EXPECT_EQ(Resources::LoadAll<TextAsset>("").size(), 7u);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Missing").empty());

    std::vector<std::string> listed = Resources::ListFolder("Levels");
    // Listing does not filter by type, so the picture counts along with the five texts.
    EXPECT_EQ(listed.size(), 6u);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
}

TEST_F(ResourceFolder, MissingPathsGiveNothing) {
    Write("Settings/settings.yaml", "x");
    Write("Prefabs/Car.json", "{}");
    // Among these are a folder, a part of a text that has no parts, a name in the wrong case, a
    // path with its extension, a slash where a part would need '%', and a lone '%'. Each must give
    // null without throwing.
    for (const char* path : {"", "Nope", "Settings", "Settings/settings%part", "Settings/Settings",
                             "Settings/settings.yaml", "Prefabs/Car/Wheel", "%"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
    }
    EXPECT_TRUE(Resources::Exists("Settings/settings"));
    EXPECT_TRUE(Resources::Exists("Prefabs/Car%Wheel"));  // the part is not checked
    EXPECT_FALSE(Resources::Exists("Settings"));
    EXPECT_FALSE(Resources::Exists(""));
}

TEST_F(ResourceFolder, MissingModelsAndOtherMarkedTypesWarnOncePerPath) {
    Write("Models/road.glb", EncodeGlb({}));  // a file without meshes is never loaded below
    Write("Notes/readme.txt", "x");
    Resources::RegisterLoader<Deck>({".deck"}, {}, ReadDeck);
    Resources::WarnWhenMissing(typeid(Deck));
    Write("Cards/hand.deck", "ace\nking");
    // Drops earlier output so that the searches below see only what these loads report.
    Log::ClearCaptured();

    EXPECT_EQ(Resources::Load<Mesh>("Models/bridge"), nullptr);
    EXPECT_EQ(Resources::Load<Mesh>("Models/bridge"), nullptr);  // reported once
    EXPECT_EQ(Resources::Load<Mesh>("Notes/readme"), nullptr);   // a file, but not one a Mesh reads
    // The file exists and loads, but it has no such part; the warning then names the part as well.
    EXPECT_EQ(Resources::Load<Deck>("Cards/hand%queen"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/absent"), nullptr);  // texts are probed: quiet
    const std::string log = Log::Captured();
    for (const char* expected : {"Models/bridge (Mesh) is missing", "Notes/readme (Mesh) is missing",
                                 "Cards/hand%queen (Deck) is missing", "no part 'queen'"})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
    // The first and last occurrence being the same place means the path stands in the log exactly
    // once, although it was asked for twice.
    EXPECT_EQ(log.find("Models/bridge"), log.rfind("Models/bridge")) << log;
    EXPECT_EQ(log.find("Notes/absent"), std::string::npos) << log;
    EXPECT_NE(log.find(root.string()), std::string::npos) << log;  // names the folder it looked in
}

TEST_F(ResourceFolder, UnloadAllAndRescanSeeChangedFiles) {
    Write("Data/a.txt", "one");
    EXPECT_EQ(Resources::Load<TextAsset>("Data/a")->Text(), "one");
    Write("Data/a.txt", "two");
    EXPECT_EQ(Resources::Load<TextAsset>("Data/a")->Text(), "one");  // cached until unloaded
    Resources::UnloadAll();
    EXPECT_EQ(Resources::Load<TextAsset>("Data/a")->Text(), "two");
    // This miss must not be remembered, since the same path is found once the file has been
    // written.
    EXPECT_EQ(Resources::Load<TextAsset>("Data/new"), nullptr);
    Write("Data/new.txt", "n");  // Write rescans, as a tool adding files would
    EXPECT_NE(Resources::Load<TextAsset>("Data/new"), nullptr);
}

TEST_F(ResourceFolder, MalformedFilesThrowNamingTheFile) {
    // The type is a runtime value here, so all rows go through the Load that takes a type_index.
    struct Case {
        const char* file;
        std::string content;
        std::type_index type;
        const char* problem;
    };
    const std::vector<Case> cases{
        {"Sprites/bad.png", "not a png at all", typeid(Texture), "image"},
        {"Sprites/empty.png", "", typeid(Texture), "empty"},
        {"Models/bad.glb", "glTF but not really", typeid(Mesh), "glTF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string full = Write(c.file, c.content);
        std::string stem = c.file;
        // Cuts from the last dot, so "Sprites/bad.png" is loaded as "Sprites/bad".
        stem = stem.substr(0, stem.rfind('.'));
        try {
            Resources::Load(stem, c.type);
            ADD_FAILURE() << "no error";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), full);
            // The full path must be in the message too, not just in File(), so that a plain log of
            // what() is enough to find the file.
            EXPECT_NE(std::string(e.what()).find(full), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
        // A failed load is not cached: it fails again rather than giving a half-made asset.
        EXPECT_THROW(Resources::Load(stem, c.type), ResourceError);
    }
}

TEST_F(ResourceFolder, RegisteredLoaderServesPartsAndReportsErrors) {
    // The last argument is the type name that LoadParts reports for these assets.
    Resources::RegisterLoader<Deck>({".deck"}, {}, ReadDeck, "Deck");
    Write("Cards/hand.deck", "ace\nking\nqueen");
    Write("Cards/hand.txt", "a text of the same stem");
    Deck* first = Resources::Load<Deck>("Cards/hand");
    Deck* king = Resources::Load<Deck>("Cards/hand%king");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(first->Name(), "ace");  // the container's own asset is its first part
    // Asking for the first part by name gives the same object as asking for the file.
    EXPECT_EQ(Resources::Load<Deck>("Cards/hand%ace"), first);
    EXPECT_EQ(king->value, 4);
    EXPECT_EQ(king->Path(), "Cards/hand%king");
    EXPECT_EQ(Resources::Load<Deck>("Cards/hand%jack"), nullptr);

    std::vector<std::string> keys;
    for (const ResourcePart& part : Resources::LoadParts("Cards/hand"))
        keys.push_back(part.asset->Name() + "_" + part.typeName);
    // The text comes first although "hand.deck" sorts before "hand.txt"; the deck's parts follow
    // in file order. The text is named after the stem, the parts after their lines.
    EXPECT_EQ(keys, (std::vector<std::string>{"hand_TextAsset", "ace_Deck", "king_Deck", "queen_Deck"}));

    // Other failures of a loader come back as ResourceError naming the file.
    const std::string bad = Write("Cards/broken.deck", "ace\nboom");
    // ReadDeck throws a plain std::runtime_error; the store must turn it into a ResourceError and
    // keep the original message.
    try {
        Resources::Load<Deck>("Cards/broken");
        ADD_FAILURE() << "no error";
    } catch (const ResourceError& e) {
        EXPECT_EQ(e.File(), bad);
        EXPECT_NE(std::string(e.what()).find("bad card"), std::string::npos);
    }
    Write("Cards/twice.deck", "ace\nace");
    // Two parts of one name would make "Cards/twice%ace" ambiguous, so the whole file is refused.
    EXPECT_THROW(Resources::Load<Deck>("Cards/twice"), ResourceError);
}

TEST_F(ResourceFolder, LoaderThatNeedsItselfFailsInsteadOfRecursing) {
    Resources::RegisterLoader<Deck>({".deck"}, [](const ResourceFile& file) -> std::unique_ptr<Asset> {
        // Asks for the very path being loaded. Unless the store notices a load already under way,
        // this would call the loader again without end.
        Resources::Load<Deck>(file.resourcePath);
        return std::make_unique<Deck>();
    });
    Write("Cards/loop.deck", "x");
    EXPECT_THROW(Resources::Load<Deck>("Cards/loop"), ResourceError);
}

TEST_F(ResourceFolder, DefaultTypeNameIsTheShortClassName) {
    EXPECT_EQ(Resources::DefaultTypeName(typeid(Mesh)), "Mesh");
    EXPECT_EQ(Resources::DefaultTypeName(typeid(Deck)), "Deck");
    // Only the outer type loses its namespace; the template arguments keep theirs. The expected
    // text, with the allocator and the space between the closing brackets, is the spelling that
    // libstdc++ builds give.
    EXPECT_EQ(Resources::DefaultTypeName(typeid(std::vector<Engine::Mesh>)),
              "vector<Engine::Mesh, std::allocator<Engine::Mesh> >");
}

TEST_F(ResourceFolder, CachedLoadsAllocateNothing) {
    Write("Models/blocks.txt", "x");
    Write("Models/other.txt", "y");
    // The first load reads the file and may allocate, so it has to happen before counting starts.
    Resources::Load<TextAsset>("Models/blocks");
    Engine::Testing::AllocScope scope;
    for (int i = 0; i < 50; ++i) {
        ASSERT_NE(Resources::Load<TextAsset>("Models/blocks"), nullptr);
        // This file is never loaded, so the existence check must be free of allocations without
        // help from a cached asset.
        ASSERT_TRUE(Resources::Exists("Models/other"));
    }
    EXPECT_EQ(scope.Allocations(), 0u);
}

TEST_F(ResourceFolder, EnvironmentGivesTheRootUntilOneIsSet) {
    Write("Settings/build.yaml", "id: 1");
    // Forgets the root set by the fixture, so the file just written can no longer be found.
    Resources::Reset();
    EXPECT_EQ(Resources::Load<TextAsset>("Settings/build"), nullptr);
    setenv("TOLVAR_RESOURCE_ROOT", root.c_str(), 1);
    // The load above already ran without the variable, so the store is reset again before the new
    // value is expected to count.
    Resources::Reset();
    EXPECT_EQ(Resources::Root(), root.string());
    EXPECT_NE(Resources::Load<TextAsset>("Settings/build"), nullptr);
    // The environment belongs to the whole process, so leaving the variable set would reach later
    // tests.
    unsetenv("TOLVAR_RESOURCE_ROOT");
}
