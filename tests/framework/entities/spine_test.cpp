// The skeletal-animation node: animation events become SpineEvent, the end of an animation runs
// the completion callback, and paused tracks stand still.
#include "framework/entities/spine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/skeletal/skeleton_components.h"
#include "framework/events/events.h"

namespace {

// Plays a hand-built 0.5 s animation through a Spine node and watches it from outside, through the
// SpineEvent subscription and a completion callback. SetUp fills the skeleton data, initializes
// the animation component and only then adds the Spine node, which has to find that component. The
// tests step the scene by 0.05 s a frame.
std::vector<std::string> spineEvents;
void OnSpineEvent(const std::string& name) { spineEvents.push_back(name); }

struct SpineNode : ::testing::Test {
    Engine::Scene scene;
    Engine::SkeletonData data;
    Tolvar::Entities::Spine* spine = nullptr;
    void SetUp() override {
        data.bones.push_back(Engine::BoneData{"root"});
        data.events.push_back(Engine::EventData{"pop"});
        Engine::Animation open;
        open.name = "open";
        open.duration = 0.5f;
        Engine::Event pop;
        // This points into the events vector, so nothing may be added to that vector afterwards:
        // growing it would leave the pointer dangling.
        pop.data = &data.events[0];
        pop.time = 0.2f;
        open.events.push_back(pop);
        // The animation is copied into the data here, so its events must be complete before this
        // line.
        data.animations.push_back(open);
        Engine::SceneObject& o = scene.CreateObject("spine");
        auto& animation = o.AddComponent<Engine::SkeletonAnimation>();
        animation.skeletonData = &data;
        animation.Initialize();
        spine = &o.AddComponent<Tolvar::Entities::Spine>();
        Tolvar::Events::SpineEvent += &OnSpineEvent;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(0.05f);
    }
};

TEST_F(SpineNode, CreationFindsTheAnimationAndCreatesTheNode) {
    EXPECT_NE(spine->skeletonAnimation, nullptr);
    EXPECT_EQ(spine->skeletonGraphic, nullptr);
    EXPECT_TRUE(spine->isCreated);
    EXPECT_TRUE(spine->Object().ActiveSelf());
}

TEST_F(SpineNode, EventsAreForwardedAndTheEndRunsTheCallback) {
    int completed = 0;
    spine->StartAnimation("open", false, [&completed] { ++completed; });
    Frames(3);  // 0.15 s
    EXPECT_TRUE(spineEvents.empty());
    Frames(3);  // 0.3 s
    // The event sits at 0.2 s, between the checks at 0.15 s and 0.3 s.
    EXPECT_EQ(spineEvents, std::vector<std::string>{"pop"});
    EXPECT_EQ(completed, 0);
    Frames(6);  // 0.6 s
    EXPECT_EQ(completed, 1);
}

TEST_F(SpineNode, PausedTracksStandStill) {
    int completed = 0;
    spine->StartAnimation("open", false, [&completed] { ++completed; });
    spine->PauseAnimations();
    // 20 frames make 1 s, twice the animation's length, so an unpaused track would have completed.
    Frames(20);
    EXPECT_EQ(completed, 0);
    spine->ResumeAnimations();
    // The track continues from its start, and 0.6 s is enough to pass its end at 0.5 s.
    Frames(12);
    EXPECT_EQ(completed, 1);
}

}  // namespace
