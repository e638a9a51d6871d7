// The level map lays a level with the game's generator and draws it from above, numbered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/resources/image_codec.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"
#include "tools/level_map/level_map.h"

using namespace Tolvar::Tools;
namespace fs = std::filesystem;

namespace {

// Pixels of the badge yellow: one small patch per numbered block.
int BadgePixels(const Engine::Texture& t) {
    // Adding the bool counts a pixel when every channel lies within its tolerance. Exact equality
    // would miss the colour after its channels are rounded to bytes: 0.83 becomes 212 of 255, read
    // back as about 0.8314.
    int n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const Engine::Color p = t.GetPixel(x, y);
            n += std::fabs(p.r - 1) < 0.03f && std::fabs(p.g - 0.83f) < 0.03f &&
                 std::fabs(p.b - 0.25f) < 0.05f;
        }
    return n;
}

// The stored block count of level i of the level set.
size_t Blocks(size_t i) {
    // The index must follow the same order as LevelMap::Levels(), since the test uses one i for
    // both. An index past the end throws from at().
    return Tolvar::Application::Managers::DataManager::GetLevelsData().at(i)->data.size();
}

}  // namespace

// The platform must exist before the renderer, which is told whether it has GL. ASSERT stops the
// test where later steps would have nothing to work on; EXPECT lets the remaining checks run.
TEST(LevelMap, LaysTheLevelAsTheGameDoesAndNumbersItsBlocks) {
    Engine::Platform platform;
    Engine::PlatformOptions po;
    po.width = po.height = 64;
    ASSERT_TRUE(platform.Create(po, Engine::PlatformMode::Offscreen)) << platform.Error();
    LevelMap map(TOLVAR_RESOURCES);
    Engine::RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(platform.HasGL()));
    const auto levels = map.Levels();
    ASSERT_GE(levels.size(), 2u);

    // The longest and the shortest level: more numbers take more room.
    size_t longest = 0, shortest = 0;
    // Strict comparisons keep the first level on a tie: counts 5, 9, 9, 3 give longest 1 and
    // shortest 3.
    for (size_t i = 0; i < levels.size(); ++i) {
        const size_t n = Blocks(i);
        if (n > Blocks(longest))
            longest = i;
        if (n < Blocks(shortest))
            shortest = i;
    }
    // With equal counts the strict badge comparison below would prove nothing.
    ASSERT_GT(Blocks(longest), Blocks(shortest));
    // Here the level is given by its index as text, further down by its path. Laid() must give the
    // path either way.
    map.Lay(std::to_string(longest));
    EXPECT_EQ(map.Laid(), levels[longest]);
    EXPECT_EQ(map.BlockCount(), Blocks(longest)) << "every block of the level is laid";
    Engine::Texture many, few;
    ASSERT_TRUE(map.Render(renderer, 320, 320, many));
    EXPECT_EQ(many.width, 320);
    map.Lay(levels[shortest]);
    EXPECT_EQ(map.BlockCount(), Blocks(shortest));
    ASSERT_TRUE(map.Render(renderer, 320, 320, few));
    EXPECT_GT(BadgePixels(many), BadgePixels(few)) << "more numbers take more room";
    // Without this check the comparison above would still pass if the short level drew no badges.
    EXPECT_GT(BadgePixels(few), 0);

    EXPECT_THROW(map.Lay("Levels/0/999"), MapError);
    // The size is one past the last valid index, so this tests the nearest number that must be
    // refused.
    EXPECT_THROW(map.Lay(std::to_string(levels.size())), MapError);
}

TEST(LevelMap, CommandLineWritesASheetAndNamesABadLevel) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("tolvar-level-map-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::string tool = std::string(TOLVAR_LEVEL_MAP) + " --resources " + TOLVAR_RESOURCES;
    EXPECT_EQ(
        std::system((tool + " --levels --size 160x160 --out " + (out / "sheet.png").string() + " > /dev/null")
                        .c_str()),
        0);
    std::ifstream in(out / "sheet.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Engine::Texture sheet;
    Engine::DecodeImage(bytes, "sheet.png", sheet);
    EXPECT_GT(sheet.width, 2 * 160) << "the three levels side by side";
    // An unknown level must reach the shell as a non-zero exit status; its error text is dropped
    // to keep the test output readable.
    EXPECT_NE(
        std::system((tool + " Levels/0/nothing --out " + (out / "x.png").string() + " 2> /dev/null").c_str()),
        0);
    fs::remove_all(out);
}
