// The viewer draws offscreen: a block framed in a picture, and the program's command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/resources/image_codec.h"
#include "tools/block_viewer/block_stage.h"
#include "tools/block_viewer/pictures.h"

using namespace Tolvar::Tools;
namespace fs = std::filesystem;

namespace {

// Adds the red, green and blue differences and counts the pixel once when the sum passes 0.06,
// about 15 steps of an 8-bit channel, so rounding a flat colour to bytes does not count. Alpha is
// ignored.
int PixelsUnlike(const Engine::Texture& t, Engine::Color c) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const Engine::Color p = t.GetPixel(x, y);
            n += std::fabs(p.r - c.r) + std::fabs(p.g - c.g) + std::fabs(p.b - c.b) > 0.06f;
        }
    return n;
}

// Binary mode keeps the bytes exact, since this reads both the logs and a PNG. A file that cannot
// be opened gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ViewerRender, BlockPictureShowsTheBlockAgainstTheSky) {
    BlockStage stage(TOLVAR_RESOURCES);
    Engine::Platform platform;
    Engine::PlatformOptions options;
    options.width = 160;
    options.height = 120;
    ASSERT_TRUE(platform.Create(options, Engine::PlatformMode::Offscreen)) << platform.Error();
    Engine::RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();

    stage.Show("Data/Blocks/Base/Block.5");
    Engine::Texture picture;
    ASSERT_TRUE(RenderSubject(stage, renderer, 160, 120, 0, picture));
    ASSERT_EQ(picture.width, 160);
    const Engine::Color sky = stage.Camera().backgroundColor;
    // Of 19200 pixels, more than 3840 and fewer than 17280 must differ from the sky, so neither an
    // empty picture nor one with the block over the whole frame passes.
    const int block = PixelsUnlike(picture, sky);
    // Framed by its bounds: the block fills a good part of the frame, and sky shows round it.
    EXPECT_GT(block, 160 * 120 / 5);
    EXPECT_LT(block, 160 * 120 * 9 / 10);
    // Row 0 is the bottom of a texture, so height - 2 lies one pixel in from the top edge.
    const Engine::Color corner = picture.GetPixel(1, picture.height - 2);
    EXPECT_NEAR(corner.b, sky.b, 0.03f) << "the top corner should be sky";
}

TEST(ViewerRender, CommandLine) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tolvar-viewer-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string viewer = std::string(TOLVAR_BLOCK_VIEWER) + " --resources " + TOLVAR_RESOURCES + " ";
    const struct {
        std::string args;
        int exitCode;
        std::string says;  // in the program's output
    } cases[] = {
        {"--list", 0, "Data/Blocks/Base/Block.4\n"},
        {"Data/Blocks/Base/Block.2 --size 96x64 --out " + (dir / "one.png").string(), 0, "(96x64)"},
        {"--all --size 64x48 --out " + (dir / "all.png").string(), 0, "wrote"},
        {"Data/Blocks/Base/Nope --out " + (dir / "x.png").string(), 1, "no such block description"},
        {"--size big Data/Blocks/Base/Block.1", 1, "--size: 'big'"},
        {"--frobnicate", 1, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Each case truncates the same log, so text from an earlier run cannot satisfy a later
        // one.
        const fs::path log = dir / "log.txt";
        // The shell sends errors into the log as well, because 2>&1 follows the redirection. The
        // result is a wait status, not the exit code: an exit with 1 arrives as 256, so it is
        // unpacked with the macros below.
        const int status = std::system((viewer + c.args + " > " + log.string() + " 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        EXPECT_NE(ReadText(log).find(c.says), std::string::npos) << ReadText(log);
    }
    // The sheet: 8 tiles of 64 x (48 + label) in a grid, under a title line.
    const std::string bytes = ReadText(dir / "all.png");
    Engine::Texture sheet;
    Engine::DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "all.png", sheet);
    // More than 192 pixels across and 96 down: wider than three bare tiles and taller than two,
    // which a single row or column cannot reach.
    EXPECT_GT(sheet.width, 3 * 64);
    EXPECT_GT(sheet.height, 2 * 48);
    // The run with the unknown block must fail without leaving a picture behind.
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    fs::remove_all(dir);
}
