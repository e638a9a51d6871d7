/*
 * Tests single tweens: delay, easing, loops, time scales, lookup by target or id, handles, pools
 * and the supported value types. Each tween reads and writes a local through a getter and a
 * setter, and a test steps time with Tweens::Update, or through a Scene where engine time scaling
 * matters. Handles are light references into static pools, so several tests check what happens
 * when a slot is killed, reused or added during an update. One test builds a whole workload twice
 * and requires the second run to allocate nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/alloc_counter.h"
#include "engine/tween/tweens.h"

using namespace Engine;

namespace {

// Rounds to whole frames, so 2 s at 1/60 s is 120 updates regardless of float error. Both time
// arguments receive the same step.
void Advance(float seconds, float step = 0.1f) {
    const int frames = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < frames; ++i) Tweens::Update(step, step);
}

struct Prop {
    float value = 0.0f;
    Tween To(float end, float duration) {
        // Both lambdas hold this, so a Prop must not move or die while its tween lives. Tests that
        // keep Props in a vector size it up front for that reason.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

}  // namespace

TEST(Tween, MovesAfterItsDelayAndCompletesOnceThenDies) {
    Prop p;
    int completes = 0, kills = 0, starts = 0;
    Tween t = p.To(10.0f, 1.0f);
    t.SetDelay(0.5f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // A tween counts as playing during its delay, although its start callback has not run.
    EXPECT_TRUE(t.IsPlaying());
    Advance(0.4f);
    EXPECT_FLOAT_EQ(p.value, 0.0f);
    EXPECT_EQ(starts, 0);
    Advance(0.6f);
    EXPECT_NEAR(p.value, 5.0f, 1e-4);
    EXPECT_EQ(starts, 1);
    // One second has passed in total; the delay of 0.5 s is not part of the elapsed time or of the
    // duration.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Advance(0.6f);
    EXPECT_FLOAT_EQ(p.value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, EaseRelativeAndFromOptions) {
    Prop a{2.0f}, b{2.0f}, c{2.0f};
    a.To(4.0f, 1.0f).SetEase(Ease::InQuad);
    // A relative end is an offset: 2 + 3 = 5, so the halfway value is 3.5.
    b.To(3.0f, 1.0f).SetRelative();
    // From swaps the ends: c runs from 8 back to its current 2 and is at 5 halfway.
    c.To(8.0f, 1.0f).From();
    EXPECT_FLOAT_EQ(c.value, 8.0f);  // From jumps to the given value at once
    Advance(0.5f);
    EXPECT_NEAR(a.value, 2.0f + 2.0f * 0.25f, 1e-4);
    EXPECT_NEAR(b.value, 3.5f, 1e-4);
    EXPECT_NEAR(c.value, 5.0f, 1e-4);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(b.value, 5.0f);
    EXPECT_FLOAT_EQ(c.value, 2.0f);
}

TEST(Tween, LoopKinds) {
    struct Row {
        // At the exact end of loop 2, Restart still shows the end value 10 rather than the next
        // loop's 0. Yoyo has come back to 0, and Incremental has added a second 10 on top of the
        // first.
        LoopType type;
        float at15, at20, at25;  // value after 1.5, 2.0 (end of loop 2) and 2.5 s
    };
    // A 0..10 tween of 1 s, three loops.
    const Row rows[] = {
        {LoopType::Restart, 5.0f, 10.0f, 5.0f},
        {LoopType::Yoyo, 5.0f, 0.0f, 5.0f},
        {LoopType::Incremental, 15.0f, 20.0f, 25.0f},
    };
    for (const Row& r : rows) {
        // Every row starts from empty tween state, as the tweens are static and the previous row's
        // Prop is gone.
        Tweens::Reset();
        Prop p;
        int steps = 0, completes = 0;
        p.To(10.0f, 1.0f).SetLoops(3, r.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        // Steps of 1/8 s land exactly on loop ends.
        Advance(1.5f, 0.125f);
        EXPECT_NEAR(p.value, r.at15, 1e-3) << static_cast<int>(r.type);
        Advance(0.5f, 0.125f);
        EXPECT_NEAR(p.value, r.at20, 1e-3) << static_cast<int>(r.type);
        EXPECT_EQ(steps, 2);
        Advance(0.5f, 0.125f);
        EXPECT_NEAR(p.value, r.at25, 1e-3) << static_cast<int>(r.type);
        // Goes to 3.5 s, past the end at 3 s, to show that the step and complete events do not
        // repeat.
        Advance(1.0f, 0.125f);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST(Tween, EndlessLoopsNeverComplete) {
    Prop p;
    int completes = 0, steps = 0;
    Tween t = p.To(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; }).OnStepComplete([&] {
        ++steps;
    });
    Advance(10.0f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(completes, 0);
    // 10 s of half-second loops.
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(std::isinf(t.Duration()));
    // Asking an endless tween to complete still ends it, with its completion event, although its
    // duration is infinite.
    t.Complete();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, UnscaledTweensIgnoreTheEngineTimeScale) {
    Scene scene;
    // This system passes the scene's frame times on to the tweens; RunFrame is what moves them
    // here.
    scene.EmplaceSystem<TweenSystem>();
    Prop scaled, unscaled;
    scaled.To(1.0f, 1.0f);
    unscaled.To(1.0f, 1.0f).SetUpdate(true);
    // Stops scaled time entirely, while the unscaled frame time still comes to 0.1 per frame.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i) scene.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(scaled.value, 0.0f);
    EXPECT_NEAR(unscaled.value, 0.5f, 1e-4);
    // The time scale is static, so setting it back to 1 serves the second half of this test and
    // the tests after it.
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 5; ++i) scene.RunFrame(0.1f);
    EXPECT_NEAR(scaled.value, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(unscaled.value, 1.0f);
}

TEST(Tween, TimeScalesMultiply) {
    Prop a, b;
    // Its own factor of 2 and the global 0.5 cancel out, so 0.4 s moves it by 0.4.
    a.To(1.0f, 1.0f).SetTimeScale(2.0f);
    b.To(1.0f, 1.0f).SetUpdate(true);
    Tweens::SetTimeScale(0.5f);
    Advance(0.4f);
    EXPECT_NEAR(a.value, 0.4f, 1e-4);
    EXPECT_NEAR(b.value, 0.2f, 1e-4);  // the tween time scale holds for unscaled tweens too
}

TEST(Tween, KillWithAndWithoutCompleting) {
    Prop a, b;
    std::vector<std::string> log;
    Tween ta = a.To(10.0f, 2.0f).OnComplete([&] { log.push_back("a complete"); }).OnKill([&] { log.push_back("a kill"); });
    Tween tb = b.To(10.0f, 2.0f).OnComplete([&] { log.push_back("b complete"); }).OnKill([&] { log.push_back("b kill"); });
    Advance(0.5f);
    // Completes first and is then killed, in that order. Kill(false) leaves b where it was after
    // 0.5 of 2 s, at 2.5, without a completion event.
    ta.Kill(true);
    tb.Kill(false);
    EXPECT_FLOAT_EQ(a.value, 10.0f);
    EXPECT_NEAR(b.value, 2.5f, 1e-4);
    EXPECT_EQ(log, (std::vector<std::string>{"a complete", "a kill", "b kill"}));
    Advance(2.0f);
    EXPECT_NEAR(b.value, 2.5f, 1e-4);
    EXPECT_EQ(log.size(), 3u);
}

TEST(Tween, KillPauseAndPlayByTargetAndId) {
    int owner1 = 0, owner2 = 0;
    Prop p1, p2, p3, p4;
    // A target is an address used as an identity; the ints themselves are never read.
    p1.To(1.0f, 1.0f).SetTarget(&owner1);
    p2.To(1.0f, 1.0f).SetTarget(&owner2).SetId(7);
    p3.To(1.0f, 1.0f).SetId("button.animation");
    p4.To(1.0f, 1.0f).SetTarget(&owner1);
    EXPECT_TRUE(Tweens::IsTweening(&owner1));
    // The group calls return how many tweens they affected, here p1 and p4.
    EXPECT_EQ(Tweens::PauseByTarget(&owner1), 2);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(p1.value, 0.0f);
    EXPECT_NEAR(p2.value, 0.5f, 1e-4);
    // Reaches paused tweens too, and the true flag moves them to their end values.
    EXPECT_EQ(Tweens::KillByTarget(&owner1, true), 2);
    EXPECT_FLOAT_EQ(p1.value, 1.0f);
    EXPECT_EQ(Tweens::KillById(7), 1);
    EXPECT_EQ(Tweens::KillById("other"), 0);
    // p3 alone is left: p1 and p4 went by target and p2 by its number. It holds 0.5 through the
    // pause, then reaches 0.7.
    EXPECT_EQ(Tweens::PauseAll(), 1);
    Advance(0.2f);
    EXPECT_NEAR(p3.value, 0.5f, 1e-4);
    EXPECT_EQ(Tweens::PlayAll(), 1);
    Advance(0.2f);
    EXPECT_NEAR(p3.value, 0.7f, 1e-4);
    EXPECT_EQ(Tweens::KillById("button.animation"), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, CallbacksMayKillAndCreateTweens) {
    Prop a, b, c;
    Tween tb = b.To(1.0f, 10.0f);
    Tween created;
    Tween ta = a.To(1.0f, 0.2f);
    // Runs inside the update loop, so this kills one tween, adds another and kills the running one
    // while the pool is being walked. The new tween must wait for the next frame instead of being
    // advanced in this one.
    ta.OnComplete([&] {
        tb.Kill();
        created = c.To(1.0f, 0.5f);
        ta.Kill();  // already dying: harmless
    });
    Advance(0.2f);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(created.IsActive());
    EXPECT_FLOAT_EQ(c.value, 0.0f);  // starts next frame
    Advance(0.5f);
    EXPECT_FLOAT_EQ(c.value, 1.0f);
    // A tween that kills itself from its update callback.
    Prop d;
    Tween td = d.To(1.0f, 1.0f);
    // The handle is captured by reference and set before the first update, so the callback can end
    // its own tween.
    td.OnUpdate([&] { td.Kill(); });
    Advance(0.1f);
    EXPECT_FALSE(td.IsActive());
}

TEST(Tween, StaleHandlesDoNotTouchTheTweenThatReusesTheirSlot) {
    // Room for a single tween, so that fresh can land in the slot old has given up.
    Tweens::SetCapacity(1, 1);
    Prop a, b;
    Tween old = a.To(1.0f, 1.0f);
    old.Kill();
    Advance(0.1f);
    Tween fresh = b.To(1.0f, 1.0f);
    EXPECT_FALSE(old.IsActive());
    old.Pause();
    // Through a stale handle this must do nothing. If it reached the slot's new owner, b would
    // jump to 1 and fresh would be dead.
    old.Kill(true);
    Advance(0.5f);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_NEAR(b.value, 0.5f, 1e-4);
}

TEST(Tween, PoolsGrowPastTheirCapacityAndSayso) {
    // Drops earlier output, so the word found at the end comes from this test's own growth.
    Log::ClearCaptured();
    // Two tweens and one sequence fit; the five tweens and two sequences below overflow both
    // pools.
    Tweens::SetCapacity(2, 1);
    std::vector<Prop> props(5);
    for (Prop& p : props) p.To(1.0f, 1.0f);
    Tweens::CreateSequence();
    Tweens::CreateSequence();
    Advance(1.0f);
    for (const Prop& p : props) EXPECT_FLOAT_EQ(p.value, 1.0f);
    EXPECT_GE(Tweens::TweenCapacity(), 5);
    EXPECT_GE(Tweens::SequenceCapacity(), 2);
    EXPECT_NE(Log::Captured().find("growing"), std::string::npos);
}

TEST(Tween, VectorColourAndRotationProperties) {
    Vector3 pos;
    Color col = Color::Black();
    Quaternion rot;
    Vector2 size{1, 1};
    Tweens::To([&] { return pos; }, [&](Vector3 v) { pos = v; }, Vector3(2, 4, 6), 1.0f);
    Tweens::To([&] { return col; }, [&](Color c) { col = c; }, Color(1, 0.5f, 0, 0), 1.0f);
    Tweens::To([&] { return size; }, [&](Vector2 v) { size = v; }, Vector2(3, 5), 1.0f);
    Quaternion spun;
    // FastBeyond360 keeps the full 720 degrees. Taken as a plain orientation, two whole turns
    // equal no turn, and nothing would move.
    Tweens::ToRotation([&] { return spun; }, [&](Quaternion q) { spun = q; }, Vector3(0, 720, 0), 1.0f,
                       RotateMode::FastBeyond360);
    Tweens::ToRotation([&] { return rot; }, [&](Quaternion q) { rot = q; }, Vector3(0, 90, 0), 1.0f);
    Advance(0.5f);
    EXPECT_NEAR(pos.y, 2.0f, 1e-4);
    EXPECT_NEAR(col.g, 0.25f, 1e-4);
    // Black is opaque, so its alpha falls from 1 towards 0.
    EXPECT_NEAR(col.a, 0.5f, 1e-4);
    EXPECT_NEAR(size.x, 2.0f, 1e-4);
    EXPECT_NEAR(Quaternion::Angle(rot, Quaternion::Euler(0, 45, 0)), 0.0f, 0.1f);
    // Half of two full turns is a full turn: back to where it started.
    EXPECT_NEAR(Quaternion::Angle(spun, Quaternion::Identity()), 0.0f, 0.1f);
    // At 0.625 s the turn is 450 degrees, one full turn and 90 more, which tells real spinning
    // from standing still.
    Advance(0.125f, 0.125f);
    EXPECT_NEAR(Quaternion::Angle(spun, Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);
}

TEST(Tween, BlendableTweensAddUpAndValueTweensFeedACallback) {
    float x = 1.0f;
    // By adds its share to whatever x holds, so two can run on one value: 1 + (2 + 4) / 2 = 4
    // halfway and 7 at the end. With To, the later write would replace the earlier one.
    Tweens::By([&] { return x; }, [&](float v) { x = v; }, 2.0f, 1.0f);
    Tweens::By([&] { return x; }, [&](float v) { x = v; }, 4.0f, 1.0f);
    std::vector<float> seen;
    Tweens::Value(0.0f, 50.0f, 0.5f, [&](float v) { seen.push_back(v); });
    Advance(0.5f);
    EXPECT_NEAR(x, 4.0f, 1e-4);
    Advance(0.5f);
    EXPECT_NEAR(x, 7.0f, 1e-4);
    // One call per 0.1 s frame over 0.5 s, and none in the frames after the end. The assert guards
    // the element access below.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0], 10.0f, 1e-3);
    EXPECT_FLOAT_EQ(seen.back(), 50.0f);
}

TEST(Tween, ShakeStaysWithinStrengthAndReturnsHome) {
    Vector3 p(1, 2, 3);
    const Vector3 home = p;
    Tweens::Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 1.0f, Vector3(0.5f, 0.5f, 0.5f), 10, 90.0f, true);
    float farthest = 0.0f;
    // Thirty steps of 1/30 s are nominally the full second, but rounding may leave a sliver, which
    // the extra update after the loop uses up.
    for (int i = 0; i < 30; ++i) {
        Tweens::Update(1.0f / 30.0f, 1.0f / 30.0f);
        farthest = std::max(farthest, Vector3::Distance(p, home));
        EXPECT_LE(std::fabs(p.x - home.x), 0.5f + 1e-4f);
    }
    // Without this, a shake that never moved would pass the other checks.
    EXPECT_GT(farthest, 0.05f);
    Tweens::Update(0.1f, 0.1f);
    EXPECT_NEAR(Vector3::Distance(p, home), 0.0f, 1e-4);
}

TEST(Tween, RestartGotoAndAutoKillOff) {
    Prop p;
    int completes = 0;
    Tween t = p.To(10.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completes; });
    Advance(1.0f);
    // With auto-kill off, a finished tween stays valid but no longer plays, so it can be
    // restarted.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_FLOAT_EQ(p.value, 0.0f);
    Advance(0.3f);
    EXPECT_NEAR(p.value, 3.0f, 1e-4);
    // Goto moves the value at once and leaves the tween paused: half a second of updates changes
    // nothing until Play.
    t.Goto(0.8f);
    EXPECT_NEAR(p.value, 8.0f, 1e-4);
    EXPECT_FALSE(t.IsPlaying());
    Advance(0.5f);
    EXPECT_NEAR(p.value, 8.0f, 1e-4);
    t.Play();
    Advance(0.5f);
    EXPECT_FLOAT_EQ(p.value, 10.0f);
    // Once for the first run and once after the restart.
    EXPECT_EQ(completes, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, BuildingAndRunningAllocatesNothingAfterWarmUp) {
    Tweens::SetCapacity(64, 16);
    std::vector<Prop> props(32);
    int done = 0;
    // Each pass of i uses four Props: three inside a sequence and one in a free tween, 32 in all.
    // A sequence lasts 0.6 s and plays there and back in 1.2 s; a free tween takes 1.5 s, so 2 s
    // finish everything.
    auto build = [&] {
        for (int i = 0; i < 8; ++i) {
            Sequence s = Tweens::CreateSequence();
            s.Append(props[i * 4].To(1.0f, 0.2f).SetEase(Ease::OutBack))
                .Join(props[i * 4 + 1].To(2.0f, 0.3f))
                .AppendInterval(0.1f)
                .AppendCallback([&done] { ++done; })
                .Append(props[i * 4 + 2].To(3.0f, 0.2f))
                .SetId("card.show")
                .SetLoops(2, LoopType::Yoyo);
        }
        for (int i = 0; i < 8; ++i) props[i * 4 + 3].To(5.0f, 0.5f).SetLoops(3, LoopType::Incremental);
    };
    // The first round is the warm-up. The counter starts after it has fully played out, so that
    // its slots are free for reuse.
    build();
    Advance(2.0f, 1.0f / 60.0f);
    Testing::AllocScope scope;
    build();
    Advance(2.0f, 1.0f / 60.0f);
    EXPECT_EQ(scope.Allocations(), 0u);
    // The callback also fires on the backward pass: 2 rounds of 8 sequences with 2 passes each.
    EXPECT_EQ(done, 32);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
