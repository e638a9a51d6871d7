/*
 * Implements the handles through which callers configure, control and query tweens, and the
 * building of sequences. A handle pairs a slot pointer with the generation it had when the handle
 * was made, and the methods go through Live, which yields null once the slot is killed or reused.
 * Options write straight into the slot, while jumps, completion and kills go to the shared
 * internals inside a DispatchScope, which holds back slot release until the call is done. Sequence
 * methods append entries with fixed start times and keep the total duration current, and they
 * refuse changes once the sequence has started.
 */
#include "engine/tween/tween.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/tween/tween_object.h"
#include "engine/tween/tweens_state.h"

namespace Engine {

using namespace Detail;

Tween::Tween(TweenObject* o) : object(o), generation(o ? o->generation : 0) {}

TweenObject* Tween::Live() const {
    // Killed is tested as well as the generation, because a killed slot keeps its generation until
    // it is released.
    if (!object || object->generation != generation || !object->inUse || object->killed) return nullptr;
    return object;
}

bool Tween::IsActive() const { return Live() != nullptr; }
bool Tween::IsPlaying() const {
    const TweenObject* o = Live();
    if (!o) return false;
    // A nested tween's own playing flag says nothing about its sequence, so the question goes up
    // to the outermost one.
    if (o->parent) return Tween(o->parent).IsPlaying() && !o->complete;
    return o->playing && !o->complete;
}
bool Tween::IsComplete() const {
    const TweenObject* o = Live();
    return o && o->complete;
}
bool Tween::IsSequence() const {
    const TweenObject* o = Live();
    return o && o->isSequence;
}
bool Tween::IsNested() const {
    const TweenObject* o = Live();
    return o && o->parent;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenObject* o = Live()) {
        o->ease = ease == Ease::Unset ? Runner().defaultEase : ease;
        o->overshoot = overshootOrAmplitude;
        o->period = period;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // The delay has been waited out by the time a tween starts, so later changes are ignored.
    if (TweenObject* o = Live(); o && !o->started) o->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenObject* o = Live(); o && !o->started) {
        // Zero loops becomes one and any negative count becomes -1. Inside a sequence an endless
        // count is cut to one loop, because the sequence needs a finite end, and the parent's
        // length is then recomputed.
        o->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        o->loopType = type;
        if (o->parent && o->loops < 0) o->loops = 1;
        if (o->parent) SequenceRecomputeDuration(*o->parent);
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Once values are captured the end value is already absolute, and a blendable tween is an
    // offset by nature, so the flag no longer applies to either.
    if (TweenObject* o = Live(); o && !o->valuesCaptured && !o->blendable) o->relative = relative;
    return *this;
}
Tween& Tween::From(bool relative) {
    if (TweenObject* o = Live()) MakeFrom(*o, relative);
    return *this;
}
Tween& Tween::SetId(int id) {
    if (TweenObject* o = Live()) {
        o->hasIntId = true;
        o->intId = id;
    }
    return *this;
}
Tween& Tween::SetId(std::string_view id) {
    if (TweenObject* o = Live()) o->stringId.assign(id.data(), id.size());
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    if (TweenObject* o = Live()) o->target = target;
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    if (TweenObject* o = Live()) o->timeScale = scale < 0.0f ? 0.0f : scale;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenObject* o = Live()) o->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenObject* o = Live()) o->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    if (TweenObject* o = Live()) o->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenObject* o = Live()) o->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (TweenObject* o = Live()) o->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenObject* o = Live()) o->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    if (TweenObject* o = Live()) o->onKill = std::move(callback);
    return *this;
}

void Tween::Pause() {
    // Update skips nested tweens and lets their sequence drive them, so the flag is left alone on
    // a child.
    if (TweenObject* o = Live(); o && !o->parent) o->playing = false;
}
void Tween::Play() {
    if (TweenObject* o = Live(); o && !o->parent && !o->complete) o->playing = true;
}
void Tween::TogglePause() {
    if (TweenObject* o = Live(); o && !o->parent) o->playing ? Pause() : Play();
}
void Tween::Restart(bool includeDelay) {
    TweenObject* o = Live();
    if (!o || o->parent) return;
    DispatchScope scope;
    // The rewind comes before the fields below are cleared, because GotoInternal counts a
    // zero-length tween as complete even at position 0 and would set them again.
    if (o->started) GotoInternal(*o, 0.0, false);
    o->fresh = true;
    o->completedLoops = 0;
    o->complete = false;
    // Setting the elapsed delay equal to the delay makes Update treat the wait as over.
    o->elapsedDelay = includeDelay ? 0.0f : o->delay;
    o->playing = true;
}
void Tween::Goto(float position, bool andPlay) {
    TweenObject* o = Live();
    if (!o || o->parent) return;
    DispatchScope scope;
    o->elapsedDelay = o->delay;
    // Silent: callbacks are suppressed, including completion.
    TweenCallback completion = std::move(o->onComplete);
    // GotoInternal runs onComplete even with fire off, so the callback is moved out for the jump
    // and put back afterwards.
    GotoInternal(*o, position, false);
    // The slot may have been released by code run during the jump; the generation check keeps the
    // callback from landing on another tween.
    if (o->inUse && o->generation == generation) o->onComplete = std::move(completion);
    o->playing = andPlay && !o->complete;
}
void Tween::Complete(bool withCallbacks) {
    TweenObject* o = Live();
    if (!o || o->parent) return;
    DispatchScope scope;
    CompleteInternal(*o, withCallbacks);
}
void Tween::Kill(bool complete) {
    TweenObject* o = Live();
    if (!o) return;
    if (o->parent) {
        Log::Warning("Tweens: a tween inside a sequence is killed with its sequence");
        return;
    }
    DispatchScope scope;
    KillInternal(*o, complete);
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenObject* o = Live();
    if (!o) return 0.0f;
    if (includeLoops || o->duration <= 0.0) return static_cast<float>(o->position);
    const double local = o->position - o->completedLoops * o->duration;
    // With a duration of 2 and 3 loops, position 5 has 2 loops done and gives 5 - 4 = 1. At the
    // end, 6 - 6 would give 0, so a complete tween reports its full duration.
    return static_cast<float>(o->complete ? o->duration : local);
}
float Tween::Duration(bool includeLoops) const {
    TweenObject* o = Live();
    if (!o) return 0.0f;
    // Changing a child's loops refreshes its direct parent but not sequences further out, so the
    // length is recomputed until playback starts.
    if (o->isSequence && !o->started) SequenceRecomputeDuration(*o);
    if (!includeLoops) return static_cast<float>(o->duration);
    if (o->loops < 0 && o->duration > 0.0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(o->FullDuration());
}
float Tween::Delay() const {
    const TweenObject* o = Live();
    return o ? o->delay : 0.0f;
}
int Tween::Loops() const {
    const TweenObject* o = Live();
    return o ? o->loops : 0;
}
int Tween::CompletedLoops() const {
    const TweenObject* o = Live();
    return o ? o->completedLoops : 0;
}
float Tween::TimeScale() const {
    const TweenObject* o = Live();
    return o ? o->timeScale : 0.0f;
}
bool Tween::HasIntId() const {
    const TweenObject* o = Live();
    return o && o->hasIntId;
}
int Tween::IntId() const {
    const TweenObject* o = Live();
    return o ? o->intId : 0;
}
// The view points into the slot's own string; copy it if it must outlast a change of id or the
// tween's release.
std::string_view Tween::StringId() const {
    const TweenObject* o = Live();
    return o ? std::string_view(o->stringId) : std::string_view();
}
const void* Tween::Target() const {
    const TweenObject* o = Live();
    return o ? o->target : nullptr;
}

// Sequences.

namespace {

// A tween may join a sequence once, before either has started.
TweenObject* Adoptable(TweenObject& seq, TweenObject* child) {
    if (!child || child == &seq) return nullptr;
    if (child->parent || child->started || seq.started) {
        Log::Warning("Tweens: a tween can join one sequence, before it or the sequence has started");
        return nullptr;
    }
    return child;
}

// Makes the sequence the owner and folds the child's delay into its start: a delay of 0.5 placed
// at 2 gives a start of 2.5, and a following Join also starts at 2.5. The flush request gets the
// child dropped from the active list.
void Place(TweenObject& seq, TweenObject& child, double at) {
    child.parent = &seq;
    child.playing = true;
    if (child.loops < 0) child.loops = 1;
    const double start = at + child.delay;
    child.delay = child.elapsedDelay = 0.0f;
    seq.entries.push_back(SequenceEntry{&child, start, TweenCallback{}});
    seq.lastStart = start;
    Runner().needsFlush = true;
    SequenceRecomputeDuration(seq);
}

}  // namespace


Sequence& Sequence::Append(Tween tween) {
    TweenObject* seq = Live();
    if (!seq) return *this;
    // The child goes at the current end, not after the last child: a 1 second tween joined by a 2
    // second one puts the next Append at 2.
    if (TweenObject* child = Adoptable(*seq, tween.Live())) Place(*seq, *child, seq->duration);
    if (seq->duration > seq->cursor) seq->cursor = seq->duration;
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    TweenObject* seq = Live();
    if (!seq) return *this;
    if (TweenObject* child = Adoptable(*seq, tween.Live())) Place(*seq, *child, seq->lastStart);
    return *this;
}
Sequence& Sequence::Insert(float atPosition, Tween tween) {
    TweenObject* seq = Live();
    if (!seq) return *this;
    if (TweenObject* child = Adoptable(*seq, tween.Live()))
        Place(*seq, *child, atPosition > 0.0f ? atPosition : 0.0);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    TweenObject* seq = Live();
    if (!seq || seq->started) return *this;
    SequenceRecomputeDuration(*seq);
    // The pause has no entry of its own. It survives as the cursor, which
    // SequenceRecomputeDuration uses as the minimum length.
    seq->cursor = seq->duration + (seconds > 0.0f ? seconds : 0.0f);
    seq->duration = seq->cursor;
    return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback callback) {
    TweenObject* seq = Live();
    if (!seq || seq->started) return *this;
    SequenceRecomputeDuration(*seq);
    // lastStart stays as it was, so a Join after a callback still lines up with the last tween.
    seq->entries.push_back(SequenceEntry{nullptr, seq->duration, std::move(callback)});
    return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    TweenObject* seq = Live();
    if (!seq || seq->started) return *this;
    seq->entries.push_back(SequenceEntry{nullptr, atPosition > 0.0f ? atPosition : 0.0, std::move(callback)});
    // A callback beyond the end lengthens the sequence: one at 3 in a 2 second sequence makes it
    // last 3.
    SequenceRecomputeDuration(*seq);
    return *this;
}

}  // namespace Engine
