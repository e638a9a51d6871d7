// Chains of tween steps on a node: naming, stopping, sparing the button animation, delays,
// unscaled time on the interface layer, per-node speed.
#include "framework/entities/tweener.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace {

using Tolvar::Entities::Tweener;

// Checks how a Tweener collects steps and plays them: calls such as Move, Scale and Delay add to a
// pending chain, Name labels it, and Sequence closes it and returns a handle. The tests then run
// frames and look at the handle, the node's tracked list or the values that moved. Tween state and
// the time scale live outside the scene, so SetUp resets both; a scale left at 0 by one test would
// otherwise freeze the next.
struct Tweens : ::testing::Test {
    Engine::Scene scene;
    Tweener* node = nullptr;
    void SetUp() override {
        Engine::Tweens::Reset();
        Engine::Time::SetTimeScale(1.0f);
        scene.EmplaceSystem<Engine::TweenSystem>();
        node = &scene.CreateObject("node").AddComponent<Tweener>();
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) scene.RunFrame(dt);
    }
};

TEST_F(Tweens, ChainsAreSeparateSequencesAndStopTweenKillsByName) {
    node->Move(1.0f, 1, 0, 0);
    node->Name("first");
    Engine::Sequence first = node->Sequence();
    // Sequence has closed the first chain, so this step opens a new one instead of extending it.
    node->Scale(1.0f, 2.0f);
    node->Name("second");
    Engine::Sequence second = node->Sequence();
    ASSERT_EQ(node->GetTweens().size(), 2u);
    EXPECT_FALSE(first == second);
    Frames(1);
    EXPECT_TRUE(node->GetTween("first") == first);
    node->StopTween("first", false);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    ASSERT_EQ(node->GetTweens().size(), 1u);
    // A stopped sequence also leaves the tracked list, so looking up its name gives an empty
    // handle that tests as false.
    EXPECT_FALSE(node->GetTween("first"));
}

TEST_F(Tweens, StopTweensSparesTheButtonAnimationOnlyWithoutReset) {
    node->Scale(1.0f, 2.0f);
    node->Name(Tweener::buttonAnimationName);
    Engine::Sequence button = node->Sequence();
    node->Move(1.0f, 1, 0, 0);
    Engine::Sequence other = node->Sequence();
    // Without reset, the sequence carrying buttonAnimationName survives while the unnamed one is
    // killed.
    node->StopTweens(false, false);
    EXPECT_TRUE(button.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(node->GetTweens().empty());  // spared but no longer tracked

    node->Scale(1.0f, 2.0f);
    node->Name(Tweener::buttonAnimationName);
    Engine::Sequence again = node->Sequence();
    // With reset on, the name gives no protection.
    node->StopTweens(true, false);
    EXPECT_FALSE(again.IsActive());
    EXPECT_FALSE(button.IsActive());  // killed by the per-target kill
}

TEST_F(Tweens, DelayWithCallbackRunsAfterHalfASecond) {
    int calls = 0;
    node->Delay(0.5f, [&calls] { ++calls; });
    node->Sequence();
    Frames(9, 0.05f);  // 0.45 s
    EXPECT_EQ(calls, 0);
    // Two more frames bring the time to 0.55 s, just past the 0.5 s delay.
    Frames(2, 0.05f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Tweens, InterfaceLayerSequenceIgnoresTheGlobalTimeScale) {
    Tweener& ui = scene.CreateObject("ui").AddComponent<Tweener>();
    ui.Object().SetLayer(Engine::Layers::NameToLayer("UI"));
    ui.MoveLocal(0.5f, 10, 0, 0);
    ui.Sequence();
    // Both nodes get the same move, so the layer is the only thing that can make them behave
    // differently.
    node->MoveLocal(0.5f, 10, 0, 0);
    node->Sequence();
    Engine::Time::SetTimeScale(0.0f);
    // 12 frames give 0.6 s of unscaled time, enough for the 0.5 s move, while scaled time does not
    // advance.
    Frames(12);
    EXPECT_FLOAT_EQ(ui.GetLocalPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node->GetLocalPositionX(), 0.0f);
}

TEST_F(Tweens, SetTweensSpeedAffectsOnlySequencesAlreadyBuilt) {
    node->Value(1.0f, 0.0f, 1.0f, [](float) {});
    Engine::Sequence fast = node->Sequence();
    // At speed 2 the 1 s sequence ends after 0.5 s; the one built afterwards keeps its full
    // second, so at 0.55 s only one is still active.
    node->SetTweensSpeed(2.0f);
    node->Value(1.0f, 0.0f, 1.0f, [](float) {});
    Engine::Sequence normal = node->Sequence();
    Frames(11, 0.05f);  // 0.55 s
    EXPECT_FALSE(fast.IsActive());
    EXPECT_TRUE(normal.IsActive());
}

TEST_F(Tweens, StepsPlayInOrderAndOperationsMoveTheNode) {
    // Starts outside the tweened range of 0 to 50, so a negative value means the value callback
    // has not run yet.
    float seen = -1.0f;
    node->Delay(0.2f);
    node->Value(0.5f, 0.0f, 50.0f, [&seen](float v) { seen = v; });
    node->Move(0.25f, 0, 4, 0);
    int completed = 0;
    // The callback belongs to the whole chain, not to its last step alone. The steps add up to 0.2
    // + 0.5 + 0.25 = 0.95 s, so it has not run at 0.75 s and has run once by 1.25 s.
    node->Complete([&completed] { ++completed; });
    node->Sequence();
    Frames(3, 0.05f);  // 0.15 s: still in the pause
    EXPECT_LT(seen, 0.0f);
    Frames(12, 0.05f);  // 0.75 s: value done, move under way
    EXPECT_FLOAT_EQ(seen, 50.0f);
    EXPECT_GT(node->GetPositionY(), 0.0f);
    EXPECT_EQ(completed, 0);
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(node->GetPositionY(), 4.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, OperationsNeedingAMissingComponentFail) {
    // The failure comes from the call that adds the step, before any sequence exists.
    EXPECT_THROW(node->Field(1.0f, 30.0f), std::runtime_error);
    EXPECT_THROW(node->Size(1.0f, 3.0f, 4.0f), std::runtime_error);
    EXPECT_THROW(node->Progress(1.0f, 0.5f), std::runtime_error);
    EXPECT_FALSE(node->Fade(1.0f, 0.0f));  // first-present forms do nothing
    EXPECT_FALSE(node->Color(1.0f, Engine::Color(1, 0, 0, 1)));
    EXPECT_FALSE(node->GetTween("missing"));
    // An unknown name is ignored here without an exception.
    node->SetTweenSpeed("missing", 3.0f);
}

TEST_F(Tweens, FadeAndColorPickTheFirstComponentPresent) {
    auto& image = node->Object().AddComponent<Engine::Image>();
    node->Fade(0.2f, 0.0f);
    // The colour ends at alpha 0 like the fade, so both steps agree on the final alpha.
    node->Color(0.2f, Engine::Color(1, 0, 0, 0.0f));
    node->Sequence();
    auto& other = scene.CreateObject("other").AddComponent<Tweener>();
    auto& group = other.Object().AddComponent<Engine::CanvasGroup>();
    auto& sprite = other.Object().AddComponent<Engine::SpriteRenderer>();
    other.Fade(0.2f, 0.25f);  // the canvas group comes before the sprite renderer
    // Colour lands on the sprite renderer although the fade went to the canvas group: each call
    // makes its own choice of component.
    other.Color(0.2f, Engine::Color(0, 1, 0, 1));
    other.Sequence();
    // Two steps of 0.2 s in a row need 0.4 s, and 12 frames give 0.6 s.
    Frames(12);
    EXPECT_EQ(image.color, Engine::Color(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    EXPECT_EQ(sprite.color, Engine::Color(0, 1, 0, 1));
}

}  // namespace
