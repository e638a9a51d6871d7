// The game's markers in the built blocks, and bad marker fields named by file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "test_support.h"
#include "tools/content/content_error.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tolvar::Tools::BuildContent;
using Tolvar::Tools::ContentError;

// The path is relative to the built resources and has no extension.
json Block(const std::string& path) {
    return json::parse(ContentTest::ReadText(ContentTest::BuiltResources() / (path + ".json")));
}

// The stored values of the component of kind `name` on the element at `path`, or null.
json Component(const json& block, const std::vector<int>& path, const std::string& name) {
    // An element matches only when its whole index path is equal, so {0} does not find {0, 0}. The
    // component's values are stored as JSON text inside the JSON, hence the second parse. The
    // first match wins.
    for (const json& e : block["maskElementsData"])
        if (e["pathToRootTransform"].get<std::vector<int>>() == path)
            for (const json& c : e["componentsInfo"])
                if (c["componentName"] == name)
                    return json::parse(c["serializedJson"].get<std::string>());
    // Becomes a JSON null, which callers test with is_null() before reading any field.
    return nullptr;
}

// An element that is missing or has no Transform gives an empty name, so the comparison in the
// test fails with a readable message instead of an exception.
std::string NameAt(const json& block, const std::vector<int>& path) {
    const json t = Component(block, path, "Transform");
    return t.is_null() ? "" : t["name"].get<std::string>();
}

TEST(ContentMarkers, TrackBlocksCarryTheirMarkerAndLines) {
    struct Case {
        const char* path;
        const char* marker;
        float turn;
    };
    // The last column is the expected turn about y in degrees, with opposite signs for the two
    // rotary blocks. Zero means the block is not rotary and skips the turn checks.
    const Case cases[] = {{"Data/Blocks/Start/Start", "BlockInfo", 0},
                          {"Data/Blocks/Base/Block.2", "BlockInfo", 0},
                          {"Data/Blocks/Base/Block.4", "RotaryBlockInfo", -90},
                          {"Data/Blocks/Base/Block.5", "RotaryBlockInfo", 90},
                          {"Data/Blocks/Finish/Finish", "FinishBlockInfo", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const json block = Block(c.path);
        // The marker is looked up under the path {-1}, which no child index can produce; children
        // are addressed from 0.
        const json info = Component(block, {-1}, c.marker);
        // Must stop here on null, because the lookups below read fields of a constant object and
        // may not be used on a missing one.
        ASSERT_FALSE(info.is_null());
        // Only the first index is taken, so the parent of the points has to be a direct child,
        // found again by the one-element path {navigation}.
        const int navigation = info["playerNavigationPointsParent"]["path"][0];
        EXPECT_EQ(NameAt(block, {navigation}), "navigation");
        const json& points = info["playerNavigationPoints"];
        ASSERT_FALSE(points.empty());
        // Checks order as well as presence: reference i must lead to the element named nav_i, so
        // two swapped references fail even though both points exist.
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(NameAt(block, points[i]["path"].get<std::vector<int>>()), "nav_" + std::to_string(i));
        // Every track block gives bots a lane of their own beside the player line.
        ASSERT_TRUE(info["isBotNavigationPoints"].get<bool>());
        const json& bots = info["botNavigationPoints"];
        // One bot point for each player point; the loop below then checks their order in the same
        // way.
        EXPECT_EQ(bots.size(), points.size());
        for (size_t i = 0; i < bots.size(); ++i)
            EXPECT_EQ(NameAt(block, bots[i]["path"].get<std::vector<int>>()), "bot_nav_" + std::to_string(i));
        if (c.turn != 0) {
            EXPECT_FLOAT_EQ(info["turn"]["y"].get<float>(), c.turn);
            // The exit is a reference too, and is followed to its element by path.
            EXPECT_EQ(NameAt(block, info["endPosition"]["path"].get<std::vector<int>>()), "end");
            // The side comes from the turn: the size holds the magnitude of the sideways exit.
            EXPECT_FLOAT_EQ(block["size"]["x"].get<float>(), 12.0f);
        }
    }
    const json start = Block("Data/Blocks/Start/Start");
    // The gate may sit on any element, so the whole description is searched instead of one path.
    bool gate = false;
    for (const json& e : start["maskElementsData"])
        for (const json& comp : e["componentsInfo"]) gate = gate || comp["componentName"] == "StartGate";
    EXPECT_TRUE(gate);
    EXPECT_TRUE(Component(Block("Data/Rocks/Rock.1"), {-1}, "BlockInfo").is_null())
        << "rocks carry no marker";
}

TEST(ContentMarkers, BadMarkerFieldsNameTheBlockField) {
    const fs::path real = fs::path(TOLVAR_SOURCE_DIR) / "content";
    // The bad YAML, the exact field path the error must carry, and a piece of text its message
    // must contain. Indices in field paths count from 0.
    struct Case {
        const char* text;
        const char* field;
        const char* problem;
    };
    const std::string road = "road: [{piece: Straight10}]";
    // Each row is meant to break one rule, so that the reported field is unambiguous. A coin count
    // of 0, for instance, falls just under the range 1 to 64 and must be reported at
    // blocks[0].coins[0].count.
    const Case cases[] = {
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: TurnLeft90}], marker: finish}\n",
         "blocks[0].marker", "rotary"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10, position: [2, 0, 0]}]}\n",
         "blocks[0].road", "centre line"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], marker: flag}\n",
         "blocks[0].marker", "not one of"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], entities: [{kind: Tree}]}\n",
         "blocks[0].entities[0].mesh", "missing"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], entities: [{kind: Remover}]}\n",
         "blocks[0].entities[0].size", "missing"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], entities: [{kind: Gate}]}\n",
         "blocks[0].entities[0].kind", "not one of"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], entities: [{kind: Creater, "
         "interval: 0}]}\n",
         "blocks[0].entities[0].interval", "seconds"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], scenario: {type: Bank}}\n",
         "blocks[0].scenario", "marker: scenario"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], marker: scenario, scenario: "
         "{type: Race}}\n",
         "blocks[0].scenario.type", "not one of"},
        {"dataFolder: Rocks\nblocks:\n  - {name: X, props: [{mesh: \"Models/scenery%Rock1\"}]}\n",
         "blocks[0].size", "without road"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], coins: [{position: [0, 1, 2], "
         "count: 0}]}\n",
         "blocks[0].coins[0].count", "1 to 64"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], coins: [{count: 2}]}\n",
         "blocks[0].coins[0].position", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The real content is copied so that the bad file is the only difference from a source
        // tree that builds. The folder must hold no files from the previous case, as this copy
        // refuses to overwrite existing ones.
        const fs::path content = ContentTest::TempDir("bad_markers");
        fs::copy(real, content, fs::copy_options::recursive);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the build reads it.
        std::ofstream(content / "blocks/zz.yaml") << c.text;
        try {
            // Must throw; reaching the next line means the bad block was accepted. An exception of
            // another type is not caught here and fails the test as well.
            BuildContent({content, ContentTest::TempDir("bad_markers_out"), true});
            ADD_FAILURE() << "accepted a bad block";
        } catch (const ContentError& e) {
            // The file is named relative to the content folder, not by its temporary path.
            EXPECT_EQ(e.file, "blocks/zz.yaml") << e.what();
            EXPECT_EQ(e.field, c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
