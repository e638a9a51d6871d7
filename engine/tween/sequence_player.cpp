// Plays a sequence's timeline: children and callbacks in insertion order going forward, in reverse
// order going backward (the odd loops of a yoyo). A rewind puts children back to their start in
// reverse order, so the earliest child's start value is the one left on a shared property.
#include <algorithm>
#include <cmath>

#include "engine/tween/tween_object.h"
#include "engine/tween/tweens_state.h"

namespace Engine::Detail {
namespace {

double ChildSpan(const TweenObject& child) {
    const double full = child.FullDuration();
    return std::isfinite(full) ? full : child.duration;
}

// Forward from a (exclusive; -1 when the loop is fresh) to b (inclusive), both loop-local.
void ForwardPass(TweenObject& seq, double a, double b, bool fire) {
    for (size_t i = 0; i < seq.entries.size() && !seq.killed; ++i) {
        SequenceEntry& e = seq.entries[i];
        if (!e.child) {
            if (fire && a < e.start && e.start <= b) Invoke(e.callback);
            continue;
        }
        const double span = ChildSpan(*e.child);
        if (b < e.start || a > e.start + span) continue;
        GotoInternal(*e.child, std::min(b - e.start, span), fire);
    }
}

// Backward from a (exclusive) down to b, both loop-local.
void BackwardPass(TweenObject& seq, double a, double b, bool fire) {
    for (size_t n = seq.entries.size(); n > 0 && !seq.killed; --n) {
        SequenceEntry& e = seq.entries[n - 1];
        if (!e.child) {
            if (fire && b < e.start && e.start < a) Invoke(e.callback);
            continue;
        }
        const double span = ChildSpan(*e.child);
        if (a < e.start || b > e.start + span) continue;
        if (!e.child->started) continue;
        GotoInternal(*e.child, std::clamp(b - e.start, 0.0, span), fire);
    }
}

double Shaped(const TweenObject& seq, double t) {
    if (t <= 0.0 || seq.ease == Ease::Linear || seq.ease == Ease::Unset) return t;
    const float d = static_cast<float>(seq.duration);
    return EaseValue(seq.ease, static_cast<float>(t), d, seq.overshoot, seq.period) * seq.duration;
}

void Pass(TweenObject& seq, int loop, double a, double b, bool fire) {
    const double d = seq.duration;
    const double sa = a < 0.0 ? a : Shaped(seq, a);
    const double sb = Shaped(seq, b);
    if (seq.loopType == LoopType::Yoyo && loop % 2 == 1) {
        BackwardPass(seq, a < 0.0 ? d : d - sa, d - sb, fire);
    } else {
        ForwardPass(seq, sa, sb, fire);
    }
}

int LoopOf(double position, double d) { return position <= 0.0 ? 0 : static_cast<int>(std::ceil(position / d)) - 1; }

}  // namespace

void SequenceRecomputeDuration(TweenObject& seq) {
    double d = seq.cursor;
    for (const SequenceEntry& e : seq.entries) {
        const double end = e.start + (e.child ? ChildSpan(*e.child) : 0.0);
        if (end > d) d = end;
    }
    seq.duration = d;
}

void SequenceRewind(TweenObject& seq) {
    for (size_t n = seq.entries.size(); n > 0; --n) {
        TweenObject* child = seq.entries[n - 1].child;
        if (child && child->started) GotoInternal(*child, 0.0, false);
    }
    seq.fresh = true;
}

void SequenceApply(TweenObject& seq, double prev, double next, bool fire) {
    const double d = seq.duration;
    if (d <= 0.0) {
        // Only callbacks (or empty): everything happens at once, the first time.
        if (seq.fresh) {
            seq.fresh = false;
            ForwardPass(seq, -1.0, 0.0, fire);
        }
        return;
    }
    if (next < prev) {
        // Going back: rewind silently, then replay up to the new position without callbacks.
        SequenceRewind(seq);
        if (next <= 0.0) return;
        prev = 0.0;
        fire = false;
    }
    int loop = LoopOf(prev, d);
    double a = prev - loop * d;
    if (seq.fresh) {
        a = -1.0;
        seq.fresh = false;
    }
    const int lastLoop = LoopOf(next, d);
    const double b = next - lastLoop * d;
    int passes = 0;
    while (loop < lastLoop && !seq.killed) {
        // Very long frames over many short loops: play only the last few in full.
        if (++passes > 4 && lastLoop - loop > 2) {
            loop = lastLoop - 2;
            a = -1.0;
            if (seq.loopType != LoopType::Yoyo) SequenceRewind(seq);
        }
        Pass(seq, loop, a, d, fire);
        if (seq.killed) return;
        ++loop;
        // The loop's end is reported before the next loop's first steps run.
        if (loop > seq.completedLoops) {
            seq.completedLoops = loop;
            if (fire) Invoke(seq.onStepComplete);
            if (seq.killed) return;
        }
        if (seq.loopType != LoopType::Yoyo) SequenceRewind(seq);
        seq.fresh = false;
        a = -1.0;
    }
    if (!seq.killed) Pass(seq, loop, a, b, fire);
}

}  // namespace Engine::Detail
