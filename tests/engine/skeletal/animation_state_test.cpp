/*
 * Checks the playback of skeletal animations: which events are reported and in what order, how
 * tracks queue and replace entries, and how the scene and interface components turn the pose into
 * geometry. The state tests advance time in fixed steps, record callbacks as lines of text and
 * compare the whole list. Updating only moves time and reports events; a skeleton changes when the
 * state is applied to it. The component tests leave that to the scene's frame and look at the
 * resulting mesh or draw list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/skeletal/animation_state.h"
#include "engine/testing/alloc_counter.h"
#include "engine/skeletal/skeleton_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

using namespace Engine;

namespace {

// Reads the fixture afresh on each call. The tests hold the result in a local declared before the
// state or scene built on it, so the data is destroyed last.
std::unique_ptr<SkeletonData> Chest() {
    std::ifstream in(std::string(TOLVAR_SOURCE_DIR) + "/tests/engine/skeletal/fixtures/chest.json");
    std::stringstream s;
    s << in.rdbuf();
    return SkeletonData::FromJson(s.str(), "chest.json");
}

// Writes "start open", "event open 3", "complete open", "end open" ...
struct Journal {
    std::vector<std::string> lines;
    // The callback keeps a pointer to this journal, so the journal must stay in place for as long
    // as the callback can run.
    AnimationState::Listener Listener() {
        return [this](AnimationEventType type, TrackEntry& entry, const Event* e) {
            const std::string& name = entry.animation->name;
            switch (type) {
                case AnimationEventType::Start: lines.push_back("start " + name); break;
                case AnimationEventType::Complete: lines.push_back("complete " + name); break;
                case AnimationEventType::End: lines.push_back("end " + name); break;
                case AnimationEventType::Event: {
                    std::string line = "event " + e->Name();
                    // A zero number and an empty text are left out, so an event without either is
                    // just "event tick".
                    if (e->intValue) line += " " + std::to_string(e->intValue);
                    if (!e->stringValue.empty()) line += " " + e->stringValue;
                    lines.push_back(line);
                    break;
                }
            }
        };
    }
};

// Adding 0.5 before the cast rounds to the nearest frame count. If 0.3 / 0.05 came out just under
// 6, plain truncation would play 5 frames instead of 6.
void Play(AnimationState& state, float seconds, float step = 0.05f) {
    const int frames = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < frames; ++i) state.Update(step);
}

}  // namespace

TEST(AnimationState, EventsFireInOrderAndCompletionRunsOnce) {
    const auto data = Chest();
    AnimationState state(*data);
    Journal j;
    state.SetListener(j.Listener());
    int remembered = 0;
    // onComplete belongs to this one entry and runs in addition to the state's listener.
    state.SetAnimation(0, "open", false)->onComplete = [&](TrackEntry&) { ++remembered; };
    Play(state, 0.3f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"start open", "event open 3"}));
    // Plays far past the end of the animation, so a completion reported on every later frame would
    // show up as extra lines.
    Play(state, 2.0f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"start open", "event open 3", "event sparkle gold", "complete open"}));
    EXPECT_EQ(remembered, 1);
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->AnimationTime(), 0.5f);  // holds the last pose
}

TEST(AnimationState, LoopsCompleteOncePerLoop) {
    const auto data = Chest();
    AnimationState state(*data);
    Journal j;
    state.SetListener(j.Listener());
    state.SetAnimation(0, "idle", true);
    Play(state, 2.5f, 0.125f);  // exact steps land on the tick at 2.5
    // Each loop lasts 1 second with its tick halfway: ticks at 0.5, 1.5 and 2.5, completions at 1
    // and 2.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"start idle", "event tick", "complete idle", "event tick",
                                                 "complete idle", "event tick"}));
    // One long frame over several loops reports each of them.
    j.lines.clear();
    state.Update(2.0f);
    // Time goes from 2.5 to 4.5 in one step: completion at 3, tick at 3.5, completion at 4, tick
    // at 4.5. The tick at 2.5 was already reported and must not come again.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"complete idle", "event tick", "complete idle", "event tick"}));
}

TEST(AnimationState, QueuedAnimationStartsAfterTheFirst) {
    const auto data = Chest();
    AnimationState state(*data);
    Journal j;
    state.SetListener(j.Listener());
    state.SetAnimation(0, "open", false);
    // A delay of 0 queues the entry to begin when the one before it finishes.
    TrackEntry* idle = state.AddAnimation(0, "idle", true, 0.0f);
    ASSERT_NE(idle, nullptr);
    Play(state, 0.45f);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "open");
    // Brings the total to 0.55 seconds; the first animation ends at 0.5, which leaves 0.05 for the
    // next one.
    Play(state, 0.1f);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_NEAR(idle->trackTime, 0.05f, 1e-4);  // the rest of the frame went to it
    EXPECT_EQ(j.lines, (std::vector<std::string>{"start open", "event open 3", "event sparkle gold", "complete open",
                                                 "end open", "start idle"}));
    // A positive delay counts from the previous entry's start; a second track plays on top.
    state.SetAnimation(0, "close", false);
    state.AddAnimation(0, "open", false, 0.1f);
    state.SetAnimation(1, "idle", true);
    // 0.15 seconds is past the 0.1 delay, so the queued entry has taken over on track 0.
    Play(state, 0.15f);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "open");
    EXPECT_EQ(state.TrackCount(), 2);
}

TEST(AnimationState, EmptyTrackDelayTimeScaleAndClearing) {
    const auto data = Chest();
    AnimationState state(*data);
    Journal j;
    state.SetListener(j.Listener());
    // On an empty track the delay is waited out first: nothing after 0.15 seconds, and the start
    // is reported by 0.25.
    state.AddAnimation(0, "open", false, 0.2f);
    Play(state, 0.15f);
    EXPECT_TRUE(j.lines.empty());
    Play(state, 0.1f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"start open"}));
    // At a scale of 0 time stands still, so a whole second of frames reports nothing new.
    state.SetTimeScale(0.0f);
    Play(state, 1.0f);
    EXPECT_EQ(j.lines.size(), 1u);
    state.SetTimeScale(1.0f);
    // Clearing cuts the entry short, so the listener hears its end but no completion.
    state.ClearTracks();
    EXPECT_EQ(j.lines.back(), "end open");
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    // An unknown animation name gives null instead of an exception.
    EXPECT_EQ(state.SetAnimation(0, "missing", false), nullptr);
}

TEST(AnimationState, ListenersMaySetAnimationsThemselves) {
    const auto data = Chest();
    AnimationState state(*data);
    Journal j;
    AnimationState::Listener log = j.Listener();
    state.SetListener([&](AnimationEventType type, TrackEntry& entry, const Event* e) {
        log(type, entry, e);
        // Replaces the track while the state is still reporting events for it. The old entry must
        // stay valid for the rest of that report, and its end must come before the new start. The
        // name check keeps the second animation from starting itself again.
        if (type == AnimationEventType::Complete && entry.animation->name == "close") state.SetAnimation(0, "open", false);
    });
    state.SetAnimation(0, "close", false);
    Play(state, 0.4f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"start close", "complete close", "end close", "start open"}));
    Skeleton skeleton(*data);
    Play(state, 0.1f);
    state.Apply(skeleton);
    EXPECT_LT(skeleton.FindBone("lid")->rotation, 0.0f);
}

TEST(SkeletonComponents, WorldComponentFillsTheRenderersMesh) {
    const auto data = Chest();
    Scene scene;
    SceneObject& o = scene.CreateObject("chest");
    SkeletonAnimation& anim = o.AddComponent<SkeletonAnimation>();
    anim.skeletonData = data.get();
    anim.animationName = "open";
    // Called after the data and the animation name are set, so that it has both to work with.
    anim.Initialize();
    // The test never adds a filter or renderer itself; the component has to provide them.
    MeshFilter* filter = o.GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->sharedMesh, &anim.GetMesh());
    EXPECT_NE(o.GetComponent<MeshRenderer>(), nullptr);
    int events = 0;
    anim.GetAnimationState()->SetListener([&](AnimationEventType type, TrackEntry&, const Event*) {
        if (type == AnimationEventType::Event) ++events;
    });
    // 20 frames of 0.05 make 1 second, past the end at 0.5, so both events have fired and the lid
    // rests at its final angle.
    for (int i = 0; i < 20; ++i) scene.RunFrame(0.05f);
    EXPECT_EQ(events, 2);
    EXPECT_NEAR(anim.GetSkeleton()->FindBone("lid")->rotation, -30.0f, 1e-4);
    // Three visible slots of 4 vertices each.
    EXPECT_EQ(anim.GetMesh().vertices.size(), 12u);  // the gem now shows its shine too
}

TEST(SkeletonComponents, InterfaceComponentDrawsAroundItsPivot) {
    const auto data = Chest();
    Screen::SetSize(1080, 1920);  // the canvas scale is 1: canvas units are pixels
    Scene scene;
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& o = scene.CreateObject("chest", &canvasObject.GetTransform());
    RectTransform& rt = RectTransform::Of(o);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition({500, 600});
    rt.SetSizeDelta({200, 200});
    SkeletonGraphic& graphic = o.AddComponent<SkeletonGraphic>();
    graphic.skeletonData = data.get();
    graphic.Initialize();
    scene.RunFrame(0.02f);
    UiSystem ui;
    const DrawList2D& list = ui.Build();
    // Two quads of 4 vertices; the gem has no attachment in the set-up pose.
    ASSERT_EQ(list.vertices.size(), 8u);
    // The base quad: 64 x 32 centred 20 above the pivot.
    EXPECT_NEAR(list.vertices[0].position.x, 500 - 32, 1e-3);
    // The quad is 32 high, so its lower edge is 20 - 16 = 4 above the pivot and its upper edge 20
    // + 16 = 36. Vertices 0 and 2 are opposite corners.
    EXPECT_NEAR(list.vertices[0].position.y, 600 + 4, 1e-3);
    EXPECT_NEAR(list.vertices[2].position.x, 500 + 32, 1e-3);
    EXPECT_NEAR(list.vertices[2].position.y, 600 + 36, 1e-3);
}

TEST(SkeletonComponents, WarmFramesAllocateNothing) {
    const auto data = Chest();
    Scene scene;
    SceneObject& o = scene.CreateObject("chest");
    SkeletonAnimation& anim = o.AddComponent<SkeletonAnimation>();
    anim.skeletonData = data.get();
    anim.animationName = "idle";
    anim.loop = true;
    anim.Initialize();
    int ticks = 0;
    anim.GetAnimationState()->SetListener([&](AnimationEventType type, TrackEntry&, const Event*) {
        if (type == AnimationEventType::Event) ++ticks;
    });
    // Two seconds of frames cover two full loops, so buffers can reach their final size before
    // counting begins.
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 30.0f);
    Testing::AllocScope scope;
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 30.0f);
    EXPECT_EQ(scope.Allocations(), 0u);
    // Four seconds in all hold ticks at 0.5, 1.5, 2.5 and 3.5. The check shows that events were
    // really reported, and asks for one fewer than that.
    EXPECT_GE(ticks, 3);
}
