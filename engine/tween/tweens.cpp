/*
 * Creates, advances and frees tweens held in one shared RunnerState. Creation takes a slot from a
 * free list, fills in the defaults and adds it to the active list; Update then moves each playing
 * top-level slot through GotoInternal, which starts it, writes its value or plays its sequence,
 * and reports loops and completion. Killing just marks a slot, and Flush releases it when the
 * outermost DispatchScope closes, so a callback may kill or create tweens while a pass is running.
 * Releasing raises the slot's generation, which turns old handles stale. The state has no locking
 * here, so calls belong on one thread.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween_object.h"
#include "engine/tween/tweens_state.h"

namespace Engine {
namespace Detail {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
RunnerState& Runner() {
    static RunnerState state;
    return state;
}

namespace {

constexpr int DefaultTweenCapacity = 200;
constexpr int DefaultSequenceCapacity = 50;
constexpr int SequenceEntryReserve = 8;
// Ids are names such as a sound's or a screen's: room for them up front, so naming a tween
// taken from the free list allocates nothing.
constexpr size_t StringIdReserve = 48;

// Fills the pools with default sizes on first use, unless SetCapacity was called before, since
// that sets the same flag.
void EnsureInitialised() {
    RunnerState& r = Runner();
    if (r.initialised) return;
    r.initialised = true;
    Tweens::SetCapacity(DefaultTweenCapacity, DefaultSequenceCapacity);
}

// Each object is its own heap allocation, so its address stays fixed while the pools grow. The
// free lists, the active list and the handles rely on that, as they keep raw pointers.
void AddObjects(bool sequences, int count) {
    RunnerState& r = Runner();
    std::vector<TweenObject*>& freeList = sequences ? r.freeSequences : r.freeTweens;
    freeList.reserve(freeList.size() + count);
    for (int i = 0; i < count; ++i) {
        auto o = std::make_unique<TweenObject>();
        o->isSequence = sequences;
        if (sequences) o->entries.reserve(SequenceEntryReserve);
        o->stringId.reserve(StringIdReserve);
        freeList.push_back(o.get());
        r.storage.push_back(std::move(o));
    }
    (sequences ? r.sequenceCapacity : r.tweenCapacity) += count;
    // Reserving a place for each slot lets Allocate add to the list without allocating.
    r.active.reserve(r.tweenCapacity + r.sequenceCapacity);
}

// Hands out a slot, doubling an empty pool or adding at least 8: 200 grows to 400, and 4 grows to
// 12. It sets just the fields that have runner defaults and counts on ResetFields having cleared
// the rest.
TweenObject& Allocate(bool sequence) {
    EnsureInitialised();
    RunnerState& r = Runner();
    std::vector<TweenObject*>& freeList = sequence ? r.freeSequences : r.freeTweens;
    if (freeList.empty()) {
        const int capacity = sequence ? r.sequenceCapacity : r.tweenCapacity;
        const int more = capacity < 8 ? 8 : capacity;
        Log::Warning("Tweens: more than ", capacity, sequence ? " sequences" : " tweens", " in use; growing to ",
                     capacity + more);
        AddObjects(sequence, more);
    }
    TweenObject* o = freeList.back();
    freeList.pop_back();
    const uint32_t generation = o->generation;
    o->inUse = true;
    o->generation = generation;
    // Defaults are copied at creation, so changing them later leaves existing tweens as they are.
    o->ease = r.defaultEase;
    o->overshoot = r.defaultOvershoot;
    o->period = r.defaultPeriod;
    o->autoKill = r.defaultAutoKill;
    o->loopType = r.defaultLoopType;
    o->unscaled = r.defaultUnscaled;
    o->playing = true;
    o->fresh = true;
    r.active.push_back(o);
    return *o;
}

// Clears what Allocate does not set. A new field in TweenObject needs a reset here or a value at
// creation, or it leaks from one tween into the next user of the slot. Resetting the callbacks
// also frees what they captured.
void ResetFields(TweenObject& o) {
    o.inUse = false;
    o.killed = o.playing = o.started = o.complete = false;
    o.relative = o.blendable = o.valuesCaptured = false;
    o.fresh = true;
    o.parent = nullptr;
    o.duration = 0.0;
    o.delay = o.elapsedDelay = 0.0f;
    o.position = 0.0;
    o.loops = 1;
    o.completedLoops = 0;
    o.timeScale = 1.0f;
    o.hasIntId = false;
    o.intId = 0;
    o.stringId.clear();
    o.target = nullptr;
    o.onStart.Reset();
    o.onUpdate.Reset();
    o.onStepComplete.Reset();
    o.onComplete.Reset();
    o.onKill.Reset();
    o.kind = ValueKind::None;
    o.components = 0;
    o.hasGetter = false;
    for (int i = 0; i < 4; ++i) o.start[i] = o.end[i] = o.change[i] = o.lastOffset[i] = 0.0f;
    o.cursor = o.lastStart = 0.0;
}

// Returns the object to its pool, children first. Stale handles see a new generation.
void Release(TweenObject& o) {
    // A child can be released through its sequence and then met again in the active list; this
    // check keeps it from entering the free list twice.
    if (!o.inUse) return;
    for (SequenceEntry& e : o.entries)
        if (e.child) Release(*e.child);
    o.entries.clear();
    // The accessors sit in raw storage, whose contents are not destroyed automatically, so this
    // must run before the function pointers are cleared.
    if (o.destroyAccessors) o.destroyAccessors(o);
    o.destroyAccessors = nullptr;
    o.read = nullptr;
    o.write = nullptr;
    ResetFields(o);
    ++o.generation;
    RunnerState& r = Runner();
    (o.isSequence ? r.freeSequences : r.freeTweens).push_back(&o);
}

// Requires a type made of packed floats: one of 12 bytes has 12 / 4 = 3 components.
template <class T>
constexpr int ComponentsOf() {
    return sizeof(T) / sizeof(float);
}

// Erases the value type. The typed getter and setter move into the slot's raw storage, and three
// captureless lambdas that still know the type read, write and destroy them, so the rest of the
// code handles plain floats.
template <class T>
void InstallAccessors(TweenObject& o, TweenGetter<T>&& getter, TweenSetter<T>&& setter) {
    // The storage is sized for the float versions, so each other type's holder must have exactly
    // that size.
    static_assert(sizeof(TweenGetter<T>) == sizeof(o.getterStorage));
    static_assert(sizeof(TweenSetter<T>) == sizeof(o.setterStorage));
    ::new (static_cast<void*>(o.getterStorage)) TweenGetter<T>(std::move(getter));
    ::new (static_cast<void*>(o.setterStorage)) TweenSetter<T>(std::move(setter));
    o.hasGetter = static_cast<bool>(*reinterpret_cast<TweenGetter<T>*>(o.getterStorage));
    o.read = [](TweenObject& self, float* out) {
        auto& g = *reinterpret_cast<TweenGetter<T>*>(self.getterStorage);
        // The buffer is left untouched without a getter; CaptureValues and ApplyValue zero it
        // first, so the value then reads as zeros.
        if (!g) return;
        const T value = g();
        std::memcpy(out, &value, sizeof(T));
    };
    o.write = [](TweenObject& self, const float* in) {
        auto& s = *reinterpret_cast<TweenSetter<T>*>(self.setterStorage);
        if (!s) return;
        T value;
        std::memcpy(static_cast<void*>(&value), in, sizeof(T));
        s(value);
    };
    o.destroyAccessors = [](TweenObject& self) {
        reinterpret_cast<TweenGetter<T>*>(self.getterStorage)->~TweenGetter<T>();
        reinterpret_cast<TweenSetter<T>*>(self.setterStorage)->~TweenSetter<T>();
    };
}

// Stores the end value as given; CaptureValues turns a relative one into an absolute one at start.
// A duration of zero or less becomes 0, for which ApplyValue goes straight to the end value.
template <class T>
TweenObject& NewValueTween(TweenGetter<T>&& getter, TweenSetter<T>&& setter, const T& endValue, float duration,
                           ValueKind kind) {
    TweenObject& o = Allocate(false);
    o.kind = kind;
    o.components = ComponentsOf<T>();
    o.duration = duration > 0.0f ? duration : 0.0;
    std::memcpy(o.end, &endValue, sizeof(T));
    InstallAccessors<T>(o, std::move(getter), std::move(setter));
    return o;
}

// Scrambles 64 bits with no stored state, so the same input gives the same output and a shake can
// recompute its points each frame instead of storing them.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Maps the top 24 bits, which a float holds exactly, to -1 up to but not including 1. Zero bits
// give -1, and half the range gives 0.5 * 2 - 1 = 0.
float HashUnit(uint64_t bits) { return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24) * 2.0f - 1.0f; }

// Picks a direction by drawing points in a cube and keeping one inside the unit sphere, which
// avoids favouring the corners. About 52% of draws pass, so eight misses in a row happen roughly
// 0.3% of the time and fall back to up. Points too near the centre are refused because dividing by
// their length would be unstable.
Vector3 HashDirection(uint64_t seed, int index) {
    uint64_t h = SplitMix(seed ^ (static_cast<uint64_t>(index) * 0x632BE59BD9B4E019ull));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Vector3 v(HashUnit(h), HashUnit(SplitMix(h + 1)), HashUnit(SplitMix(h + 2)));
        const float sq = v.SqrMagnitude();
        if (sq > 1e-4f && sq <= 1.0f) return v / std::sqrt(sq);
        h = SplitMix(h + 3);
    }
    return Vector3::Up();
}

// Offset of a shake at the start of swing i of n: alternating around a base direction.
Vector3 ShakePoint(const TweenObject& o, int i, int n) {
    // Both ends are zero, so a shake leaves from the start value and comes back to it.
    if (i <= 0 || i >= n) return Vector3{};
    const Vector3 base = HashDirection(o.seed, 0);
    const float sign = (i % 2 == 1) ? 1.0f : -1.0f;
    // Randomness 0 swings along one line, 90 gives the random direction the same weight as the
    // base, and 180 gives it twice the weight.
    const float jitter = Mathf::Clamp(o.randomness, 0.0f, 180.0f) / 90.0f;
    Vector3 dir = (base * sign + HashDirection(o.seed, i) * jitter).Normalized();
    // A normalised vector has a squared length of 1, so less than half means the two directions
    // cancelled out and the plain swing is used.
    if (dir.SqrMagnitude() < 0.5f) dir = base * sign;
    // With 10 swings the first point keeps 0.9 of the strength and the ninth 0.1.
    const float fade = o.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    return Vector3::Scale(dir, o.strength) * fade;
}

// Loop index and time within it; a position on a loop boundary belongs to the loop it ends.
void SplitPosition(const TweenObject& o, double position, int& loop, double& local) {
    const double d = o.duration;
    if (d <= 0.0) {
        loop = 0;
        local = 0.0;
        return;
    }
    // With a duration of 2, position 4 gives ceil(2) - 1 = loop 1 at local time 2, and 4.5 gives
    // loop 2 at 0.5. A finished loop thus shows its end value and not the next loop's start.
    loop = position <= 0.0 ? 0 : static_cast<int>(std::ceil(position / d)) - 1;
    // Rounding in the division can push the very end just past the last loop, so the index is
    // capped.
    if (o.loops > 0 && loop > o.loops - 1) loop = o.loops - 1;
    local = position - loop * d;
}

// Turns a position into a loop and a local time, eases that into a factor k, blends start and end
// by k according to the kind, and passes the floats to the setter. Values must have been captured
// first. Back and elastic curves take k outside 0 to 1, so the blends other than the shake are not
// clamped.
void ApplyValue(TweenObject& o, double position) {
    if (!o.write) return;
    int loop = 0;
    double local = 0.0;
    SplitPosition(o, position, loop, local);
    float k = 1.0f;
    if (o.duration > 0.0) {
        const bool backwards = o.loopType == LoopType::Yoyo && loop % 2 == 1;
        // Odd yoyo loops run the same curve backwards: with a duration of 2, local time 0.5 is
        // evaluated at 1.5.
        const double t = backwards ? o.duration - local : local;
        k = EaseValue(o.ease, static_cast<float>(t), static_cast<float>(o.duration), o.overshoot, o.period);
    }
    // Incremental loops build on each other: from 0 to 10, halfway through loop 2, the value is 0
    // + 10 * 2 + 10 * 0.5 = 25.
    const float loopsAdded = o.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    float out[4] = {};
    switch (o.kind) {
        case ValueKind::Floats:
            if (o.blendable) {
                // A blendable tween adds just the change since its last write, so several can
                // share a property. If the property reads 7, the last offset was 2 and the new one
                // is 3, it writes 8 and keeps whatever others added.
                float current[4] = {};
                o.read(o, current);
                for (int i = 0; i < o.components; ++i) {
                    const float offset = o.change[i] * (loopsAdded + k);
                    out[i] = current[i] + offset - o.lastOffset[i];
                    o.lastOffset[i] = offset;
                }
            } else {
                for (int i = 0; i < o.components; ++i)
                    out[i] = o.start[i] + o.change[i] * loopsAdded + (o.end[i] - o.start[i]) * k;
            }
            break;
        case ValueKind::Quaternion: {
            // The floats were copied out of a quaternion's memory, so the constructor's argument
            // order must match its memory layout.
            const Quaternion a(o.start[0], o.start[1], o.start[2], o.start[3]);
            const Quaternion b(o.end[0], o.end[1], o.end[2], o.end[3]);
            const Quaternion q = Quaternion::SlerpUnclamped(a, b, k);
            std::memcpy(out, &q, sizeof(q));
            break;
        }
        // Angles are blended per axis and converted afterwards, which keeps whole turns: from 0 to
        // 720 degrees, halfway is 360. A quaternion end value could not express that.
        case ValueKind::EulerLinear: {
            Vector3 e;
            for (int i = 0; i < 3; ++i) (&e.x)[i] = o.start[i] + o.change[i] * loopsAdded + (o.end[i] - o.start[i]) * k;
            const Quaternion q = Quaternion::Euler(e);
            std::memcpy(out, &q, sizeof(q));
            break;
        }
        case ValueKind::Shake: {
            // The number of swings is vibrato times duration, at least one. Vibrato 10 over 0.5
            // seconds gives 5; at k = 0.5, u is 2.5, so the offset lies midway between points 2
            // and 3.
            const int n = std::max(1, static_cast<int>(std::lround(o.vibrato * o.duration)));
            const float u = Mathf::Clamp01(k) * static_cast<float>(n);
            // At k = 1, u equals n. The cap selects the last swing with a fraction of 1, which
            // lands on the final zero point.
            const int i = std::min(n - 1, static_cast<int>(u));
            const Vector3 offset = Vector3::LerpUnclamped(ShakePoint(o, i, n), ShakePoint(o, i + 1, n), u - i);
            const Vector3 p = Vector3(o.start[0], o.start[1], o.start[2]) + offset;
            std::memcpy(out, &p, sizeof(p));
            break;
        }
        case ValueKind::None: return;
    }
    o.write(o, out);
}

}  // namespace

double TweenObject::FullDuration() const {
    // Tested before the loop count, so an endless tween of zero length lasts 0 and not infinity.
    if (duration <= 0.0) return 0.0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * loops;
}

// Reads the property once and fixes start, end and change. Doing this at startup lets a delayed
// tween begin from the value the property has by then. Later calls do nothing, which protects
// values already set by MakeFrom or Tweens::Value.
void CaptureValues(TweenObject& o) {
    if (o.valuesCaptured || o.kind == ValueKind::None) return;
    o.valuesCaptured = true;
    float current[4] = {};
    if (o.read) o.read(o, current);
    switch (o.kind) {
        case ValueKind::Floats:
        case ValueKind::Shake:
            for (int i = 0; i < 4; ++i) o.start[i] = current[i];
            // A relative end is an offset up to this point: a start of 5 and an end of 3 become 5
            // and 8. A blendable tween keeps its end as the offset.
            if (o.relative && !o.blendable)
                for (int i = 0; i < o.components; ++i) o.end[i] += o.start[i];
            if (o.kind == ValueKind::Shake)
                for (int i = 0; i < 3; ++i) o.end[i] = o.start[i];
            break;
        case ValueKind::Quaternion: {
            const Quaternion q(current[0], current[1], current[2], current[3]);
            for (int i = 0; i < 4; ++i) o.start[i] = current[i];
            if (o.relative) {
                // Rotations do not commute, so the order of this product matters: the current
                // rotation comes first.
                const Quaternion r = q * Quaternion(o.end[0], o.end[1], o.end[2], o.end[3]);
                std::memcpy(o.end, &r, sizeof(r));
            }
            break;
        }
        case ValueKind::EulerLinear: {
            const Quaternion q(current[0], current[1], current[2], current[3]);
            const Vector3 e = q.EulerAngles();
            o.start[0] = e.x;
            o.start[1] = e.y;
            o.start[2] = e.z;
            if (o.relative)
                for (int i = 0; i < 3; ++i) o.end[i] += o.start[i];
            break;
        }
        case ValueKind::None: break;
    }
    if (o.blendable) {
        // For a blendable tween the end is already the distance to travel, so the start is not
        // subtracted.
        for (int i = 0; i < o.components; ++i) o.change[i] = o.end[i];
    } else {
        for (int i = 0; i < 4; ++i) o.change[i] = o.end[i] - o.start[i];
    }
}

// Reverses the tween: with the property at 5 and an end of 20, it runs from 20 to 5, and a
// relative end of 3 makes it run from 8 to 5. Blendable and shake tweens have no absolute end to
// start from and are left alone.
void MakeFrom(TweenObject& o, bool relative) {
    if (o.started || o.valuesCaptured || o.blendable || o.kind == ValueKind::Shake || o.kind == ValueKind::None)
        return;
    o.relative = relative;
    CaptureValues(o);
    for (int i = 0; i < 4; ++i) std::swap(o.start[i], o.end[i]);
    // The change must be worked out again, since swapping the ends flips its sign.
    for (int i = 0; i < 4; ++i) o.change[i] = o.end[i] - o.start[i];
    // Written right away, so the property does not show its old value until the first update or
    // through a delay.
    ApplyValue(o, 0.0);
}

void Startup(TweenObject& o) {
    if (o.started) return;
    // Set before onStart runs, so a callback that moves this same tween does not start it a second
    // time.
    o.started = true;
    if (o.isSequence) {
        // Child loops may have changed since the last entry was added, and playback needs the
        // final length.
        SequenceRecomputeDuration(o);
    } else {
        CaptureValues(o);
    }
    Invoke(o.onStart);
}

// The common path for frame updates, jumps, completion and sequence children. It clamps the
// position, starts the tween if needed, applies the value or plays the timeline, then settles the
// loop count and completion. Each stage can run callbacks that kill the tween, hence the repeated
// killed checks. For an endless tween the upper limit is infinity, so the position is not capped.
void GotoInternal(TweenObject& o, double position, bool fire) {
    const double full = o.FullDuration();
    if (position < 0.0) position = 0.0;
    if (position > full) position = full;
    // A sequence has to play everything between the old and new positions, so the old one is kept
    // before being overwritten.
    const double previous = o.position;
    o.position = position;
    const bool wasStarted = o.started;
    if (!wasStarted) Startup(o);
    if (o.killed) return;

    if (o.isSequence) {
        SequenceApply(o, wasStarted ? previous : 0.0, position, fire);
    } else {
        ApplyValue(o, position);
    }
    if (o.killed) return;

    int completed;
    if (o.duration <= 0.0) {
        // With no length the loops are over at once; an endless tween counts as one.
        completed = o.loops < 0 ? 1 : o.loops;
    } else {
        // The small addition absorbs rounding: a quotient of 2.9999999999999996 counts as 3
        // finished loops.
        completed = static_cast<int>(std::floor(position / o.duration + 1e-9));
        if (o.loops >= 0 && completed > o.loops) completed = o.loops;
    }
    // SequenceApply has already raised the count and reported the loops it finished, so those are
    // not reported twice.
    if (completed > o.completedLoops) {
        // The cap bounds the callbacks when one step crosses a huge number of tiny loops; the
        // count itself stays exact.
        const int steps = std::min(completed - o.completedLoops, 1000);
        o.completedLoops = completed;
        if (fire)
            for (int i = 0; i < steps && !o.killed; ++i) Invoke(o.onStepComplete);
    } else {
        // Going back lowers the count, so loops crossed again are reported again.
        o.completedLoops = completed;
    }
    if (o.killed) return;

    const bool atEnd = o.loops >= 0 && position >= full;
    if (atEnd && !o.complete) {
        o.complete = true;
        if (!o.parent) o.playing = false;
        // This runs whatever fire says; Tween::Goto depends on that when it takes the callback out
        // beforehand.
        Invoke(o.onComplete);
    } else if (!atEnd) {
        // Moving away from the end makes it possible to complete again.
        o.complete = false;
    }
}

void KillInternal(TweenObject& o, bool complete);

// Skips any remaining delay and jumps to the end. An endless tween stops at the end of its current
// loop: with 2 loops of 1.5 seconds done, that is 3 * 1.5 = 4.5.
void CompleteInternal(TweenObject& o, bool withCallbacks) {
    if (o.killed || o.complete) return;
    o.elapsedDelay = o.delay;
    if (o.loops < 0) {
        // Endless: finish the current loop and stop there.
        const double end = o.duration <= 0.0 ? 0.0 : (o.completedLoops + 1) * o.duration;
        GotoInternal(o, end, withCallbacks);
        if (o.killed) return;
        // GotoInternal does not mark an endless tween complete, so that is done by hand here.
        o.complete = true;
        o.playing = false;
        Invoke(o.onComplete);
    } else {
        GotoInternal(o, o.FullDuration(), withCallbacks);
    }
    // A nested tween is left alive because its sequence owns it.
    if (!o.killed && o.autoKill && !o.parent) KillInternal(o, false);
}

void KillInternal(TweenObject& o, bool complete) {
    if (o.killed || !o.inUse || o.parent) return;
    if (complete && !o.complete) {
        CompleteInternal(o, false);
        // Completing kills an auto-kill tween by itself, and returning here keeps onKill from
        // running twice.
        if (o.killed) return;
    }
    // Marked before onKill runs, so killing again from inside the callback does nothing. The slot
    // and its callbacks stay in place until Flush.
    o.killed = true;
    o.playing = false;
    Runner().needsFlush = true;
    Invoke(o.onKill);
}

// Releases killed slots and compacts the active list in place, keeping its order. Inside any
// DispatchScope it does nothing, and needsFlush stays set for the outermost scope to handle.
void Flush() {
    RunnerState& r = Runner();
    if (r.depth > 0 || !r.needsFlush) return;
    r.needsFlush = false;
    size_t kept = 0;
    for (size_t i = 0; i < r.active.size(); ++i) {
        TweenObject* o = r.active[i];
        if (!o->inUse) {
            // Released with its sequence earlier in this pass.
        } else if (o->killed) {
            Release(*o);
        } else if (o->parent) {
            // Now owned by its sequence.
        } else {
            r.active[kept++] = o;
        }
    }
    r.active.resize(kept);
}

DispatchScope::DispatchScope() { ++Runner().depth; }
DispatchScope::~DispatchScope() {
    // The depth drops first, because Flush refuses to work while it is above zero.
    --Runner().depth;
    Flush();
}

TweenObject* NewSequenceObject() { return &Allocate(true); }

}  // namespace Detail

using namespace Detail;

// Pools grow to the requested size and do not shrink. Calling this first replaces the default
// sizes: with 0 sequences that pool starts empty, and the first sequence created makes it grow by
// 8.
void Tweens::SetCapacity(int tweens, int sequences) {
    RunnerState& r = Runner();
    r.initialised = true;
    if (tweens > r.tweenCapacity) AddObjects(false, tweens - r.tweenCapacity);
    if (sequences > r.sequenceCapacity) AddObjects(true, sequences - r.sequenceCapacity);
}
int Tweens::TweenCapacity() { return Runner().tweenCapacity; }
int Tweens::SequenceCapacity() { return Runner().sequenceCapacity; }

void Tweens::SetTimeScale(float scale) { Runner().timeScale = scale < 0.0f ? 0.0f : scale; }
float Tweens::TimeScale() { return Runner().timeScale; }
void Tweens::SetDefaultEase(Ease ease, float overshoot, float period) {
    RunnerState& r = Runner();
    // Unset is what SetEase replaces with this default, so the default itself must be a real
    // curve.
    r.defaultEase = ease == Ease::Unset ? Ease::Linear : ease;
    r.defaultOvershoot = overshoot;
    r.defaultPeriod = period;
}
Ease Tweens::DefaultEase() { return Runner().defaultEase; }
void Tweens::SetDefaultAutoKill(bool autoKill) { Runner().defaultAutoKill = autoKill; }
void Tweens::SetDefaultLoopType(LoopType type) { Runner().defaultLoopType = type; }
void Tweens::SetDefaultUnscaled(bool unscaled) { Runner().defaultUnscaled = unscaled; }

Tween Tweens::To(TweenGetter<float> g, TweenSetter<float> s, float end, float duration) {
    return Tween(&NewValueTween<float>(std::move(g), std::move(s), end, duration, ValueKind::Floats));
}
Tween Tweens::To(TweenGetter<Vector2> g, TweenSetter<Vector2> s, Vector2 end, float duration) {
    return Tween(&NewValueTween<Vector2>(std::move(g), std::move(s), end, duration, ValueKind::Floats));
}
Tween Tweens::To(TweenGetter<Vector3> g, TweenSetter<Vector3> s, Vector3 end, float duration) {
    return Tween(&NewValueTween<Vector3>(std::move(g), std::move(s), end, duration, ValueKind::Floats));
}
Tween Tweens::To(TweenGetter<Vector4> g, TweenSetter<Vector4> s, Vector4 end, float duration) {
    return Tween(&NewValueTween<Vector4>(std::move(g), std::move(s), end, duration, ValueKind::Floats));
}
Tween Tweens::To(TweenGetter<Color> g, TweenSetter<Color> s, Color end, float duration) {
    return Tween(&NewValueTween<Color>(std::move(g), std::move(s), end, duration, ValueKind::Floats));
}
Tween Tweens::To(TweenGetter<Quaternion> g, TweenSetter<Quaternion> s, Quaternion end, float duration) {
    return Tween(&NewValueTween<Quaternion>(std::move(g), std::move(s), end, duration, ValueKind::Quaternion));
}
Tween Tweens::ToRotation(TweenGetter<Quaternion> g, TweenSetter<Quaternion> s, Vector3 endEuler, float duration,
                         RotateMode mode) {
    if (mode == RotateMode::Fast)
        return To(std::move(g), std::move(s), Quaternion::Euler(endEuler), duration);
    TweenObject& o = NewValueTween<Quaternion>(std::move(g), std::move(s), Quaternion{}, duration,
                                               ValueKind::EulerLinear);
    // The end slot holds three angles instead of a quaternion; CaptureValues and ApplyValue read
    // it that way for this kind.
    o.end[0] = endEuler.x;
    o.end[1] = endEuler.y;
    o.end[2] = endEuler.z;
    o.end[3] = 0.0f;
    return Tween(&o);
}

namespace {
// Stores the offset as the end value and marks the tween blendable, so it adds to the property
// instead of overwriting it.
template <class T>
TweenObject* MakeBy(TweenGetter<T>&& g, TweenSetter<T>&& s, const T& by, float duration) {
    TweenObject& o = NewValueTween<T>(std::move(g), std::move(s), by, duration, ValueKind::Floats);
    o.relative = true;
    o.blendable = true;
    return &o;
}
}  // namespace

Tween Tweens::By(TweenGetter<float> g, TweenSetter<float> s, float by, float duration) {
    return Tween(MakeBy<float>(std::move(g), std::move(s), by, duration));
}
Tween Tweens::By(TweenGetter<Vector2> g, TweenSetter<Vector2> s, Vector2 by, float duration) {
    return Tween(MakeBy<Vector2>(std::move(g), std::move(s), by, duration));
}
Tween Tweens::By(TweenGetter<Vector3> g, TweenSetter<Vector3> s, Vector3 by, float duration) {
    return Tween(MakeBy<Vector3>(std::move(g), std::move(s), by, duration));
}

Tween Tweens::Value(float from, float to, float duration, TweenSetter<float> setter) {
    TweenObject& o = NewValueTween<float>(TweenGetter<float>{}, std::move(setter), to, duration, ValueKind::Floats);
    o.start[0] = from;
    o.change[0] = to - from;
    // There is no getter, so marking the values as captured stops startup from replacing the given
    // start with zero. It also makes From and SetRelative do nothing on this tween.
    o.valuesCaptured = true;
    return Tween(&o);
}

Tween Tweens::Shake(TweenGetter<Vector3> g, TweenSetter<Vector3> s, float duration, Vector3 strength, int vibrato,
                    float randomness, bool fadeOut) {
    TweenObject& o = NewValueTween<Vector3>(std::move(g), std::move(s), Vector3{}, duration, ValueKind::Shake);
    o.strength = strength;
    o.vibrato = vibrato < 1 ? 1 : vibrato;
    o.randomness = randomness;
    o.fadeOut = fadeOut;
    // Drawn once per tween, so its loops repeat the same swings while separate shakes differ.
    o.seed = EffectsRandom::NextBits();
    return Tween(&o);
}

Sequence Tweens::CreateSequence() { return Sequence(NewSequenceObject()); }

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    EnsureInitialised();
    RunnerState& r = Runner();
    DispatchScope scope;
    // Tweens created by callbacks during this pass start next frame.
    const size_t count = r.active.size();
    // Callbacks may add tweens and move the list's storage, so the loop goes by index. Flush waits
    // for the scope to close and does not shift entries meanwhile.
    for (size_t i = 0; i < count; ++i) {
        TweenObject& o = *r.active[i];
        if (o.killed || o.parent || !o.playing || o.complete) continue;
        float dt = (o.unscaled ? unscaledDeltaTime : deltaTime) * r.timeScale * o.timeScale;
        if (dt < 0.0f) dt = 0.0f;
        if (o.elapsedDelay < o.delay) {
            o.elapsedDelay += dt;
            if (o.elapsedDelay < o.delay) continue;
            // Time left over from the delay is played at once: with a delay of 0.5, 0.49 elapsed
            // and a step of 0.02, the tween advances by 0.01. Start times thus do not depend on
            // frame length.
            dt = o.elapsedDelay - o.delay;
            o.elapsedDelay = o.delay;
        }
        GotoInternal(o, o.position + dt, true);
        if (o.killed) continue;
        Invoke(o.onUpdate);
        // Killing comes after onUpdate, so that callback also runs on the finishing frame.
        if (!o.killed && o.complete && o.autoKill) KillInternal(o, false);
    }
}

namespace {
// Applies an action to each matching top-level tween and returns how many it touched. The scope
// delays releases until the walk ends, and the fixed count leaves out tweens created by callbacks
// on the way.
template <class Match, class Action>
int ForEachTopLevel(Match match, Action action) {
    EnsureInitialised();
    RunnerState& r = Runner();
    DispatchScope scope;
    int touched = 0;
    const size_t count = r.active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenObject& o = *r.active[i];
        if (o.killed || o.parent || !match(o)) continue;
        action(o);
        ++touched;
    }
    return touched;
}
}  // namespace

int Tweens::KillAll(bool complete) {
    return ForEachTopLevel([](TweenObject&) { return true; }, [=](TweenObject& o) { KillInternal(o, complete); });
}
int Tweens::KillById(int id, bool complete) {
    // The flag tells an id of 0 apart from no id at all.
    return ForEachTopLevel([=](TweenObject& o) { return o.hasIntId && o.intId == id; },
                           [=](TweenObject& o) { KillInternal(o, complete); });
}
int Tweens::KillById(std::string_view id, bool complete) {
    // An empty string means no id was set, so it matches nothing.
    return ForEachTopLevel([=](TweenObject& o) { return !o.stringId.empty() && o.stringId == id; },
                           [=](TweenObject& o) { KillInternal(o, complete); });
}
int Tweens::KillByTarget(const void* target, bool complete) {
    return ForEachTopLevel([=](TweenObject& o) { return o.target == target; },
                           [=](TweenObject& o) { KillInternal(o, complete); });
}
int Tweens::PauseAll() {
    return ForEachTopLevel([](TweenObject& o) { return o.playing; }, [](TweenObject& o) { o.playing = false; });
}
int Tweens::PlayAll() {
    // Completed tweens are left out because they have nothing left to play; Restart brings them
    // back.
    return ForEachTopLevel([](TweenObject& o) { return !o.playing && !o.complete; },
                           [](TweenObject& o) { o.playing = true; });
}
int Tweens::PauseByTarget(const void* target) {
    return ForEachTopLevel([=](TweenObject& o) { return o.target == target && o.playing; },
                           [](TweenObject& o) { o.playing = false; });
}
int Tweens::PlayByTarget(const void* target) {
    return ForEachTopLevel([=](TweenObject& o) { return o.target == target && !o.playing && !o.complete; },
                           [](TweenObject& o) { o.playing = true; });
}
int Tweens::CompleteByTarget(const void* target) {
    return ForEachTopLevel([=](TweenObject& o) { return o.target == target && !o.complete; },
                           [](TweenObject& o) { CompleteInternal(o, false); });
}
// True while a delay is being waited out, since playing is set from creation. Tweens inside a
// sequence are not looked at, even if they have this target.
bool Tweens::IsTweening(const void* target) {
    for (const TweenObject* o : Runner().active)
        if (!o->killed && !o->parent && o->target == target && o->playing && !o->complete) return true;
    return false;
}
// Counts paused tweens and completed ones kept alive, which PlayingCount leaves out.
int Tweens::ActiveCount() {
    int n = 0;
    for (const TweenObject* o : Runner().active)
        if (!o->killed && !o->parent) ++n;
    return n;
}
int Tweens::PlayingCount() {
    int n = 0;
    for (const TweenObject* o : Runner().active)
        if (!o->killed && !o->parent && o->playing && !o->complete) ++n;
    return n;
}

// Drops everything at once without running onKill and restores the defaults, while the pools keep
// their size. Nested tweens are released through their sequences, and the new generations turn
// existing handles stale.
void Tweens::Reset() {
    RunnerState& r = Runner();
    for (TweenObject* o : r.active)
        if (!o->parent) Release(*o);
    r.active.clear();
    r.needsFlush = false;
    r.timeScale = 1.0f;
    r.defaultEase = Ease::Linear;
    r.defaultOvershoot = DefaultOvershoot;
    r.defaultPeriod = DefaultPeriod;
    r.defaultAutoKill = true;
    r.defaultLoopType = LoopType::Restart;
    r.defaultUnscaled = false;
}

// Passes both clocks each frame, so each tween can follow the scaled or the unscaled one.
void TweenSystem::AfterUpdate() { Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

}  // namespace Engine
