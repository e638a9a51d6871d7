/*
 * Tests sequences: timelines that hold tweens, pauses, callbacks and other sequences and play them
 * as one unit. Time moves only when a test calls Tweens::Update, so results are exact to the frame
 * and no clock is involved. Most tests build a sequence from tweens on local floats, advance it by
 * fixed steps, then check the values and the recorded order of events. The handles refer to static
 * tween state, and the tweens write through references to the test's locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tweens.h"

using namespace Engine;

namespace {

// Adding 0.5 before the cast rounds to the nearest frame count; plain truncation could drop a
// frame when the division lands just below a whole number. The same step goes in as scaled and as
// unscaled time.
void Advance(float seconds, float step = 0.05f) {
    const int frames = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < frames; ++i) Tweens::Update(step, step);
}

struct Recorder {
    std::vector<std::string> events;
    TweenCallback Note(const char* what) {
        // Captures the recorder's address and the bare text pointer, so the recorder must stay in
        // place while the tween lives and the text should be a literal.
        return [this, what] { events.push_back(what); };
    }
};

// The variable is captured by reference and must outlive the tween. Its start value is read
// through the getter.
Tween FloatTo(float& v, float end, float duration) {
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
}

}  // namespace

TEST(Sequence, AppendJoinInsertAndIntervalsPlaceStepsInTime) {
    float a = 0, b = 0, c = 0, d = 0;
    Recorder r;
    Sequence s = Tweens::CreateSequence();
    // On the timeline a runs 0 to 1, b joins it at 0 to 0.5, the pause lasts until 1.5, c runs 1.5
    // to 2.5, and d sits at 0.25 to 0.75. Insert leaves the total length alone because d ends
    // earlier.
    s.Append(FloatTo(a, 1, 1.0f).OnStart(r.Note("a")))
        .Join(FloatTo(b, 1, 0.5f).OnStart(r.Note("b")))
        .AppendInterval(0.5f)
        .Append(FloatTo(c, 1, 1.0f).OnStart(r.Note("c")))
        .Insert(0.25f, FloatTo(d, 1, 0.5f).OnStart(r.Note("d")));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Advance(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_NEAR(d, 0.5f, 1e-4);
    Advance(1.0f);  // t = 1.5: the pause ends, c begins
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.0f, 1e-4);
    Advance(0.5f);
    EXPECT_NEAR(c, 0.5f, 1e-4);
    // Start order follows time, not build order: d was added last but starts before c.
    EXPECT_EQ(r.events, (std::vector<std::string>{"a", "b", "d", "c"}));
    Advance(0.6f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, ChainedMovesStartFromWhereThePreviousEnded) {
    float x = 0;
    Sequence s = Tweens::CreateSequence();
    // The second tween reads x when its turn comes, at 10, so halfway to 20 is 15. Had it captured
    // 0 at build time, the result would be 10.
    s.Append(FloatTo(x, 10, 1.0f)).Append(FloatTo(x, 20, 1.0f));
    Advance(1.5f);
    EXPECT_NEAR(x, 15.0f, 1e-3);
}

TEST(Sequence, CallbacksRunInOrderAtTheirTimes) {
    Recorder r;
    float progress = 0;
    Sequence s = Tweens::CreateSequence();
    s.AppendInterval(0.5f)
        .AppendCallback(r.Note("after delay"))
        .Append(FloatTo(progress, 50, 0.5f))
        .AppendCallback(r.Note("after value"))
        .InsertCallback(0.0f, r.Note("at start"))
        .InsertCallback(0.7f, r.Note("midway"))
        .OnComplete(r.Note("complete"))
        .OnKill(r.Note("kill"));
    // Stops one 0.05 step short of the delay's end, so the callback at 0.5 must still be silent.
    Advance(0.45f);
    EXPECT_EQ(r.events, (std::vector<std::string>{"at start"}));
    Advance(0.1f);
    EXPECT_EQ(r.events.back(), "after delay");
    Advance(1.0f);
    EXPECT_EQ(r.events, (std::vector<std::string>{"at start", "after delay", "midway", "after value", "complete",
                                                  "kill"}));
    EXPECT_FLOAT_EQ(progress, 50.0f);
}

TEST(Sequence, RestartLoopsReplayFromTheStart) {
    float x = 0;
    Recorder r;
    Sequence s = Tweens::CreateSequence();
    s.InsertCallback(0.0f, r.Note("begin")).Append(FloatTo(x, 4, 1.0f)).AppendCallback(r.Note("end"));
    s.SetLoops(3, LoopType::Restart).OnStepComplete(r.Note("step"));
    Advance(1.5f);
    // Half a second into the second loop: x has gone back to 0 and is halfway to 4 again.
    EXPECT_NEAR(x, 2.0f, 1e-3);
    Advance(2.0f);
    // Within a loop the callback at its end comes before the step event, and the next loop's begin
    // comes after it. The last loop reports a step as well.
    EXPECT_EQ(r.events, (std::vector<std::string>{"begin", "end", "step", "begin", "end", "step", "begin", "end",
                                                  "step"}));
    EXPECT_FLOAT_EQ(x, 4.0f);
}

TEST(Sequence, YoyoLoopsPlayBackwards) {
    float x = 0, y = 0;
    Sequence s = Tweens::CreateSequence();
    // Forward from 0 to 2 s, then back from 2 to 4 s in reverse order: y returns to 0 before x
    // starts to move.
    s.Append(FloatTo(x, 1, 1.0f)).Append(FloatTo(y, 1, 1.0f)).SetLoops(2, LoopType::Yoyo);
    Advance(2.0f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    Advance(0.5f);
    EXPECT_NEAR(y, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(x, 1.0f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_NEAR(x, 0.5f, 1e-3);
    Advance(0.6f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, EndlessLoopsKeepGoing) {
    int steps = 0;
    float x = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(FloatTo(x, 1, 0.25f)).SetLoops(-1, LoopType::Restart).OnStepComplete([&] { ++steps; });
    Advance(5.0f);
    EXPECT_TRUE(s.IsPlaying());
    // 5 s of 0.25 s loops make 20 steps; a loop count of -1 means no end.
    EXPECT_EQ(steps, 20);
}

TEST(Sequence, KillWithCompleteJumpsToTheEndWithoutInnerCallbacks) {
    float x = 0, y = 0;
    Recorder r;
    Sequence s = Tweens::CreateSequence();
    s.Append(FloatTo(x, 3, 1.0f)).AppendCallback(r.Note("inner")).Append(FloatTo(y, 5, 1.0f));
    s.OnComplete(r.Note("complete")).OnKill(r.Note("kill"));
    Advance(0.5f);
    // Both values jump to their ends and the sequence's own complete and kill events run, but the
    // inner callback that was skipped over does not.
    s.Kill(true);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    EXPECT_EQ(r.events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, CompleteWithCallbacksRunsThePassedOnes) {
    Recorder r;
    Sequence s = Tweens::CreateSequence();
    s.AppendInterval(1.0f).AppendCallback(r.Note("inner")).OnComplete(r.Note("complete"));
    // Passing true runs the skipped callbacks, before the completion event. This works even though
    // the sequence has never been updated.
    s.Complete(true);
    EXPECT_EQ(r.events, (std::vector<std::string>{"inner", "complete"}));
}

TEST(Sequence, PauseTimeScaleAndUnscaledTime) {
    float x = 0;
    Sequence s = Tweens::CreateSequence();
    // SetUpdate(true) selects unscaled time, so the update with a scaled step of 0 still moves x
    // by 0.2.
    s.Append(FloatTo(x, 1, 1.0f)).SetUpdate(true);
    Tweens::Update(0.0f, 0.2f);
    EXPECT_NEAR(x, 0.2f, 1e-4);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    Tweens::Update(0.2f, 0.2f);
    EXPECT_NEAR(x, 0.2f, 1e-4);
    s.Play();
    // At double speed the next 0.2 s count as 0.4, taking x from 0.2 to 0.6.
    s.SetTimeScale(2.0f);
    Tweens::Update(0.0f, 0.2f);
    EXPECT_NEAR(x, 0.6f, 1e-4);
}

TEST(Sequence, KillingItselfFromAnInnerCallbackIsSafe) {
    float x = 0;
    Sequence s = Tweens::CreateSequence();
    // The kill happens in the middle of the sequence's own update. The third tween must never
    // start, so x stays at 1 instead of heading for 5.
    s.Append(FloatTo(x, 1, 0.2f)).AppendCallback([&] { s.Kill(); }).Append(FloatTo(x, 5, 1.0f));
    Advance(0.5f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(x, 1.0f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST(Sequence, OnlyCallbacksFireOnceAndNestedSequencesPlay) {
    int fired = 0;
    Sequence calls = Tweens::CreateSequence();
    // Both callbacks sit at time 0 in a sequence of no length; it must still play once and finish.
    calls.AppendCallback([&] { ++fired; }).AppendCallback([&] { ++fired; });
    float x = 0;
    Sequence inner = Tweens::CreateSequence();
    inner.Append(FloatTo(x, 1, 0.5f)).Append(FloatTo(x, 2, 0.5f));
    Sequence outer = Tweens::CreateSequence();
    // From here the outer sequence drives the inner one, which spans 0.5 to 1.5 s of outer time.
    outer.AppendInterval(0.5f).Append(inner);
    EXPECT_TRUE(inner.IsNested());
    Advance(1.0f);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(calls.IsActive());
    EXPECT_NEAR(x, 1.0f, 1e-3);
    Advance(0.6f);
    EXPECT_FLOAT_EQ(x, 2.0f);
}

TEST(Sequence, RestartReplaysCallbacksAndRewindsValues) {
    float x = 0;
    int begins = 0;
    Sequence s = Tweens::CreateSequence();
    s.InsertCallback(0.0f, [&] { ++begins; }).Append(FloatTo(x, 1, 1.0f)).SetAutoKill(false);
    Advance(1.2f);
    EXPECT_TRUE(s.IsComplete());
    // Rewinds at once, without waiting for an update, and rearms the callback at time 0. Auto-kill
    // had to be off for the finished sequence to be there.
    s.Restart();
    EXPECT_FLOAT_EQ(x, 0.0f);
    Advance(0.5f);
    EXPECT_NEAR(x, 0.5f, 1e-3);
    EXPECT_EQ(begins, 2);
    // Jumps back from 0.5; unlike a restart, this does not run the callback again.
    s.Goto(0.25f);
    EXPECT_NEAR(x, 0.25f, 1e-3);
    EXPECT_EQ(begins, 2);
}

TEST(Sequence, KilledBeforeItStartsReleasesItsTweensToo) {
    float x = 0;
    // Repeated so that anything left behind by one round shows up in the count of the next.
    for (int round = 0; round < 3; ++round) {
        Sequence s = Tweens::CreateSequence();
        Tween inner = FloatTo(x, 1, 1.0f);
        s.Append(inner).Append(FloatTo(x, 2, 1.0f));
        // Nothing has been updated yet, so the inner tweens have not started; the kill must still
        // reach them through the sequence.
        s.Kill();
        EXPECT_FALSE(inner.IsActive());
        Tweens::Update(0.1f, 0.1f);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
    EXPECT_FLOAT_EQ(x, 0.0f);
}
