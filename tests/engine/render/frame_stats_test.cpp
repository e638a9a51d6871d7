// Frame statistics: what a frame cost, the overlay the statistics key shows, the run's report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/render/gl_fixture.h"

namespace Engine::Testing {
namespace {

// Allocates during its update, so the update's share can be told from the render's.
class Allocating : public Component {
public:
    std::vector<std::unique_ptr<int>> kept;
    // One make_unique is one allocation per frame, as long as the vector has room and need not
    // grow.
    void Update() override { kept.push_back(std::make_unique<int>(1)); }
};

using FrameStatsTest = GlFixture;

// BeginUpdate and EndUpdate enclose only the scene's step; RenderFrame runs outside them, so its
// allocations go to the render share. The checks read the last of five frames, when buffers made
// by the first ones already exist.
TEST_F(FrameStatsTest, CountsTheFrameAndTellsUpdateAllocationsFromRenderOnes) {
    AddCamera({0, 0, -6}, {0, 0, 0});
    Material& m = AddMaterial(Color::White());
    AddMesh(BoxMesh(), m, {0, 0, 0});
    // Without the reserve, growth of the vector would count as well: with doubling capacity the
    // fifth push goes from 4 to 8 slots, and the last frame would show 2 allocations instead of 1.
    scene.CreateObject("allocating").AddComponent<Allocating>().kept.reserve(64);
    FrameStats& stats = renderer.Statistics();
    stats.Record(8);
    for (int i = 0; i < 5; ++i) {
        stats.BeginUpdate();
        scene.RunFrame(1.0f / 60);
        stats.EndUpdate();
        renderer.RenderFrame(scene, nullptr, Size, Size);
    }
    const FrameSample& f = stats.Last();
    EXPECT_EQ(f.drawCalls, 1);
    EXPECT_EQ(f.triangles, 12);
    EXPECT_EQ(f.updateAllocations, 1u);
    EXPECT_EQ(f.renderAllocations, 0u);
    EXPECT_GT(f.renderMs, 0.0f);
    EXPECT_GT(f.frameMs, 0.0f);
    ASSERT_EQ(stats.Recorded().size(), 5u);
    const FrameStats::Summary s = stats.Summarize();
    EXPECT_EQ(s.frames, 5);
    EXPECT_FLOAT_EQ(s.meanDrawCalls, 1.0f);
    EXPECT_EQ(s.maxDrawCalls, 1);

    const std::string path = (std::filesystem::temp_directory_path() / "frame_stats_report.json").string();
    ASSERT_TRUE(stats.WriteReport(path));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    for (const char* key : {"\"frames\": 5", "\"meanDrawCalls\": 1.00", "\"framesAbove3xMedian\"",
                            "\"medianRenderMs\"", "\"meanAllocationsPerWarmFrame\""})
        EXPECT_NE(text.str().find(key), std::string::npos) << key << " in " << text.str();
    std::filesystem::remove(path);
    // A path that cannot be opened is reported by the return value.
    EXPECT_FALSE(stats.WriteReport("/no/such/folder/report.json"));
}

// A key press is fed by hand and acted on by the next Render(). The overlay's own drawing must
// stay out of the draw count, or the display would falsify the numbers it shows.
TEST_F(FrameStatsTest, StatisticsKeyTogglesTheOverlayWhichDoesNotCountItself) {
    AddCamera({0, 0, -6}, {0, 0, 0}, Color::Black());
    Input::BeginFrame();
    const Texture plain = Render();
    const int draws = renderer.Stats().drawCalls;
    Input::FeedStatsKey();
    const Texture shown = Render();
    EXPECT_TRUE(renderer.Statistics().Visible());
    EXPECT_EQ(renderer.Stats().drawCalls, draws);
    int changed = 0;  // the panel sits in the top-left corner
    // Rows count from the bottom, so the top-left quarter starts at y = 48. Each comparison adds 0
    // or 1, which makes changed a number of pixels.
    for (int y = Size / 2; y < Size; ++y)
        for (int x = 0; x < Size / 2; ++x)
            changed += Distance(plain.GetPixel(x, y), shown.GetPixel(x, y)) > 0.2f;
    EXPECT_GT(changed, 100);
    // Starts a new input frame, so the earlier press is over and the overlay has to stay on by its
    // own state.
    Input::BeginFrame();
    Render();
    EXPECT_TRUE(renderer.Statistics().Visible());  // held until pressed again
    Input::FeedStatsKey();
    const Texture hidden = Render();
    EXPECT_FALSE(renderer.Statistics().Visible());
    EXPECT_LT(Distance(hidden.GetPixel(4, Size - 4), plain.GetPixel(4, Size - 4)), 0.01f);
    Input::BeginFrame();
}

}  // namespace
}  // namespace Engine::Testing
