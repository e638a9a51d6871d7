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
#include "tools/level_map/level_map.h"

using namespace Tolvar::Tools;
namespace fs = std::filesystem;

namespace {

// Pixels of the badge yellow: one small patch per numbered block.
int BadgePixels(const Engine::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const Engine::Color p = t.GetPixel(x, y);
            n += std::fabs(p.r - 1) < 0.03f && std::fabs(p.g - 0.83f) < 0.03f &&
                 std::fabs(p.b - 0.25f) < 0.05f;
        }
    return n;
}

}  // namespace

TEST(LevelMap, LaysTheLevelAsTheGameDoesAndNumbersItsBlocks) {
    Engine::Platform platform;
    Engine::PlatformOptions po;
    po.width = po.height = 64;
    ASSERT_TRUE(platform.Create(po, Engine::PlatformMode::Offscreen)) << platform.Error();
    LevelMap map(TOLVAR_RESOURCES);
    Engine::RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(platform.HasGL()));
    const auto levels = map.Levels();
    ASSERT_GE(levels.size(), 3u);

    map.Lay("2");
    EXPECT_EQ(map.Laid(), levels[2]);
    EXPECT_EQ(map.BlockCount(), 9u);
    Engine::Texture small, big;
    ASSERT_TRUE(map.Render(renderer, 320, 320, small));
    EXPECT_EQ(small.width, 320);
    map.Lay("Levels/0/000-tutorial");
    EXPECT_EQ(map.BlockCount(), 4u);
    ASSERT_TRUE(map.Render(renderer, 320, 320, big));
    EXPECT_GT(BadgePixels(small), BadgePixels(big)) << "nine numbers take more room than four";
    EXPECT_GT(BadgePixels(big), 0);

    EXPECT_THROW(map.Lay("Levels/0/999"), MapError);
    EXPECT_THROW(map.Lay("40"), MapError);
}

TEST(LevelMap, CommandLineWritesASheetAndNamesABadLevel) {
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
    EXPECT_NE(
        std::system((tool + " Levels/0/nothing --out " + (out / "x.png").string() + " 2> /dev/null").c_str()),
        0);
    fs::remove_all(out);
}
