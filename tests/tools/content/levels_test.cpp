// Level and part sources: what a built level holds, and bad sources named by file and field.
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

// Malformed JSON makes parse throw, which fails the calling test.
json ReadJson(const fs::path& p) {
    return json::parse(ContentTest::ReadText(p));
}

TEST(ContentLevels, ALevelListsItsBlocksWithTheirSummedLength) {
    const fs::path built = ContentTest::BuiltResources();
    const json level = ReadJson(built / "Levels/0/001-first-drive.json");
    EXPECT_EQ(level["$type"], "Tolvar.Application.Generation.LevelData");
    EXPECT_EQ(level["scheme"], "Schemes/Game/meadow");
    const json& data = level["data"];
    // front and back below need a non-empty list, so this check has to end the test first. Three
    // entries are a start, a finish and at least one block between them.
    ASSERT_GE(data.size(), 3u);
    EXPECT_EQ(data.front(), "Data/Blocks/Start/Start");
    EXPECT_EQ(data.back(), "Data/Blocks/Finish/Finish");
    EXPECT_EQ(level["dataByFilePaths"], data);
    double length = 0;
    // Each entry is a resource path without its extension, so ".json" is added to open the block.
    // The w of a block's size is its length, and the level's distance must equal the sum to within
    // 0.001.
    for (const json& path : data)
        length += ReadJson(built / (path.get<std::string>() + ".json"))["size"]["w"].get<double>();
    EXPECT_NEAR(level["distance"].get<double>(), length, 1e-3);
    const json part = ReadJson(built / "Parts/Launch/runway.json");
    EXPECT_EQ(part["$type"], "Tolvar.Application.Generation.PartData");
    EXPECT_EQ(part["scheme"], "");
}

// Each case puts one bad file into a fresh copy of the real content, so everything around that
// file is what normally builds.
TEST(ContentLevels, BadLevelsNameTheFileAndTheField) {
    const fs::path real = fs::path(TOLVAR_SOURCE_DIR) / "content";
    const std::string ends = "Data/Blocks/Start/Start, Block.1, Data/Blocks/Finish/Finish";
    // The next free level number after the shipped levels, and the one after it.
    int shipped = 0;
    for (const auto& e : fs::directory_iterator(real / "levels/0"))
        shipped += e.path().extension() == ".yaml";
    auto numbered = [](int n) {
        char name[32];
        std::snprintf(name, sizeof name, "levels/0/%03d.yaml", n);
        return std::string(name);
    };
    // The count of shipped files serves as the next number, which holds while numbering starts at
    // 000 without gaps: 31 files would give 031 as next and 032 as gap. Adding only gap leaves a
    // hole, and the error must then ask for next.
    const std::string next = numbered(shipped), gap = numbered(shipped + 1);
    // "levels/0/" is nine characters long, so substr(9, 3) takes the three digits. This string
    // must outlive cases, which keeps only a pointer to its text.
    const std::string expected = "expected " + next.substr(9, 3);
    struct Case {
        std::string file;
        std::string text;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {next, "scheme: meadow\nblocks: [Data/Blocks/Start/Start, Block.99, Data/Blocks/Finish/Finish]\n",
         "blocks[1]", "no block Data/Blocks/Base/Block.99"},
        {next, "scheme: meadow\nblocks: [Block.1, Data/Blocks/Finish/Finish]\n", "blocks[0]",
         "starts with a block of the Start set"},
        {next, "scheme: meadow\nblocks: [Data/Blocks/Start/Start, Block.1]\n", "blocks[1]",
         "ends with a block of the Finish set"},
        {next, "scheme: mars\nblocks: [" + ends + "]\n", "scheme", "no colour scheme 'mars'"},
        {next, "blocks: [" + ends + "]\n", "scheme", "missing"},
        {next, "scheme: meadow\nsheme: snow\nblocks: [" + ends + "]\n", "sheme", "unknown field"},
        {next, "scheme: meadow\ncargo: Data/Blocks/Base/Block.1\nblocks: [" + ends + "]\n", "cargo",
         "not in the cargo set"},
        {next, "scheme: meadow\nblocks: [Data/Blocks/Start/Start, {set: Base}, Block.1]\n", "blocks[1].name",
         "missing"},
        {next, "scheme: meadow\nblocks: [Data/Blocks/Start/Start, Models/road, Block.1]\n", "blocks[1]",
         "start with Data/"},
        {"levels/0/7.yaml", "scheme: meadow\nblocks: [" + ends + "]\n", "", "three-digit number"},
        {gap, "scheme: meadow\nblocks: [" + ends + "]\n", "", expected.c_str()},
        {"parts/Launch/x.yaml", "blocks: [Block.1, Block.77]\n", "blocks[1]", "no block"},
        {"parts/Race/x.yaml", "blocks: [Block.1]\n", "", "Launch, Bank and Monster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.text);
        const fs::path content = ContentTest::TempDir("bad_levels");
        fs::copy(real, content, fs::copy_options::recursive);
        fs::create_directories((content / c.file).parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // build reads it.
        std::ofstream(content / c.file) << c.text;
        try {
            BuildContent({content, ContentTest::TempDir("bad_levels_out"), true});
            // Reached only when the build threw nothing. The failure is recorded and the loop goes
            // on to the next case.
            ADD_FAILURE() << "accepted a bad level";
        } catch (const ContentError& e) {
            const std::string file = c.file;
            // An unknown kind of part is reported as its folder, not as the file inside it; rfind
            // at position 0 tests for that prefix.
            EXPECT_EQ(e.file, file.rfind("parts/Race", 0) == 0 ? "parts/Race" : file) << e.what();
            // An empty field means the fault lies in the file's name or place, not in one of its
            // values.
            EXPECT_EQ(e.field, c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
