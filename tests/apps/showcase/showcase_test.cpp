// The showcase built headless from the real content: the autoplay finger drives the car along
// the track, and it stays on the road.
#include <gtest/gtest.h>

#include <algorithm>

#include "apps/game/showcase.h"
#include "apps/game/showcase_autoplay.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "game/boot/boot.h"

using namespace Tolvar;

namespace {

// gtest builds a fresh fixture for each test, so no car, track or scene carries over from one to
// the next. Tests call Build themselves because they need different options.
class ShowcaseRun : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterEngineModules();
        Engine::Resources::SetRoot(TOLVAR_RESOURCES);
        // Input is reached through static calls and not through the scene, so a new scene alone
        // would not clear a pointer fed by an earlier test.
        Engine::Input::Reset();
        Engine::AddEngineSystems(scene);
        Application::Boot(scene);
        // A fatal failure in SetUp makes gtest skip the test body, so Build is not tried without
        // its content.
        ASSERT_TRUE(Showcase::Available()) << "the built resources lack the blocks or the block template";
    }
    // One frame the way the executable runs it, at the fixed step.
    void Frame() {
        // Input's frame begins before the scene runs. At 0.02 s a step, 50 calls make one
        // simulated second.
        Engine::Input::BeginFrame();
        scene.RunFrame(0.02f);
    }

    // Declared first, so it is destroyed last: members go in reverse order, and the showcase and
    // scene are gone before the guard's destructor runs.
    const Engine::EngineShutdownGuard shutdown;
    Engine::Scene scene;
    Showcase showcase;
};

}  // namespace

TEST_F(ShowcaseRun, TrackRunsFromStartToFinish) {
    ShowcaseOptions options;
    showcase.Build(scene, options);
    const auto& blocks = showcase.Track().Blocks();
    // The 2 added to the middle blocks are the start and finish pieces. The assertion is fatal
    // because front() and back() below need a filled list.
    ASSERT_EQ(blocks.size(), static_cast<size_t>(options.middleBlocks + 2));
    EXPECT_EQ(blocks.front().piece.kind, TrackPieceKind::Start);
    EXPECT_EQ(blocks.back().piece.kind, TrackPieceKind::Finish);
    EXPECT_GT(showcase.Track().Length(), 150.0f);
    // Each block starts where the previous one's navigation points end.
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_GE(blocks[i].startDistance, blocks[i - 1].startDistance);
}

TEST_F(ShowcaseRun, SameSeedSameTrack) {
    // Plan is static and takes the seed first, so two plans can be compared without building
    // either in the scene.
    const auto a = ShowcaseTrack::Plan(7, 12), b = ShowcaseTrack::Plan(7, 12);
    // Equal sizes are required before the loop, which indexes b by a's length.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].path, b[i].path);
}

TEST_F(ShowcaseRun, AutoplayDrivesAlongTheRoad) {
    ShowcaseOptions options;
    options.autoplay = true;
    showcase.Build(scene, options);
    const Engine::Rigidbody& body = *showcase.Car().body;
    // Starts far above any road height, so the first frame replaces it. Sampling each frame
    // catches a dip that the final position would hide.
    float lowest = 1e9f;
    for (int i = 0; i < 500; ++i) {  // 10 s
        Frame();
        lowest = std::min(lowest, body.Position().y);
    }
    const DriveStatus& status = showcase.Driver().Status();
    EXPECT_TRUE(showcase.Autoplay()->Active());
    EXPECT_TRUE(status.touched);
    EXPECT_GT(status.progress, 60.0f) << "the car should have covered a good part of the track";
    EXPECT_GT(status.blocksPassed, 2);
    EXPECT_EQ(status.resets, 0) << "the car left the road";
    EXPECT_GT(lowest, -1.0f) << "the car fell below the road";
    EXPECT_LT(showcase.Track().DistanceToLine(body.Position()), 3.0f) << "the car is off the road";
}

TEST_F(ShowcaseRun, ReleasedPointerBrakesToAStop) {
    showcase.Build(scene, ShowcaseOptions{});
    const Engine::Rigidbody& body = *showcase.Car().body;
    // The pointer stays down until FeedPointerUp, so one call covers all 100 frames, or 2 s of
    // driving.
    Engine::Input::FeedPointerDown({270, 200});
    for (int i = 0; i < 100; ++i) Frame();
    const float moving = showcase.Driver().Status().speed;
    EXPECT_GT(moving, 4.0f) << "holding the pointer drives the car";
    Engine::Input::FeedPointerUp({270, 200});
    // 150 frames give the car 3 s to come to rest.
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_LT(body.Velocity().Magnitude(), 0.3f) << "releasing it brakes";
}

TEST_F(ShowcaseRun, FallenCarIsPutBackAtTheStart) {
    showcase.Build(scene, ShowcaseOptions{});
    Engine::Transform& car = showcase.Car().root->GetTransform();
    for (int i = 0; i < 10; ++i) Frame();
    // Moves the car well under the road and off to the side, so only a reset can bring it near the
    // start within three frames.
    car.SetPosition({40, -6, 40});
    for (int i = 0; i < 3; ++i) Frame();
    // Exactly one reset: a second would mean the car still counted as fallen after being put back.
    EXPECT_EQ(showcase.Driver().Status().resets, 1);
    const Engine::Vector3 start = showcase.Track().StartPosition();
    // The 1 m margin leaves room for movement in the frames after the reset.
    EXPECT_LT(Engine::Vector3::Distance(showcase.Car().body->Position(), start), 1.0f);
}
