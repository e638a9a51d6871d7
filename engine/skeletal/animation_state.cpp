/*
 * Advances animations along tracks and tells listeners what happened. An entry comes from
 * NewEntry, is started by StartEntry, moved by AdvanceEntry and finally handed to Free;
 * notifications go into `pending` rather than straight to listeners. Drain delivers them once the
 * tracks are consistent, then returns freed entries to the pool. `draining` is the shared gate:
 * while it is above zero a nested Drain does nothing, which batches a whole Update or ClearTracks.
 * Apply only reads the times that Update left behind.
 */
#include "engine/skeletal/animation_state.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// With a duration of 2, a looping entry at track time 5 gives 1 and at 4 gives 2, while a
// non-looping one stays at 2 once past the end. Waiting entries and zero-length animations give 0.
float TrackEntry::AnimationTime() const {
    const float d = animation ? animation->duration : 0.0f;
    if (d <= 0.0f || trackTime <= 0.0f) return 0.0f;
    if (!loop) return std::min(trackTime, d);
    const float t = std::fmod(trackTime, d);
    // The very end of a loop shows the last pose, not the first.
    return (t == 0.0f) ? d : t;
}

AnimationState::AnimationState(const SkeletonData& d) : data(&d) {
    pending.reserve(16);
    tracks.reserve(4);
}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::NewEntry(int track, const Animation& animation, bool loop) {
    TrackEntry* e;
    if (freeEntries.empty()) {
        storage.push_back(std::make_unique<TrackEntry>());
        e = storage.back().get();
    } else {
        e = freeEntries.back();
        freeEntries.pop_back();
        *e = TrackEntry{};
    }
    e->animation = &animation;
    e->track = track;
    e->loop = loop;
    return e;
}

// The entry is recycled at the end of Drain; a pointer kept by a caller after that may come to
// describe a different animation.
void AnimationState::Free(TrackEntry* entry) {
    // After the pending notifications that mention it have run.
    toFree.push_back(entry);
}

void AnimationState::EnsureTrack(int track) {
    if (track >= static_cast<int>(tracks.size())) tracks.resize(track + 1, nullptr);
}

void AnimationState::Queue(AnimationEventType type, TrackEntry* entry, const Event* event) {
    pending.push_back(Pending{type, entry, event});
}

void AnimationState::Drain() {
    if (draining) return;
    ++draining;
    // Listeners may set or add animations: what they cause is appended and runs in turn.
    for (size_t i = 0; i < pending.size(); ++i) {
        // A copy, because a listener can queue more and make `pending` reallocate under a
        // reference.
        const Pending p = pending[i];
        if (listener) listener(p.type, *p.entry, p.event);
        if (p.type == AnimationEventType::Complete && p.entry->onComplete) p.entry->onComplete(*p.entry);
    }
    pending.clear();
    for (TrackEntry* e : toFree) {
        e->onComplete = nullptr;
        freeEntries.push_back(e);
    }
    toFree.clear();
    --draining;
}

void AnimationState::StartEntry(TrackEntry& entry) {
    entry.started = true;
    // Marks the entry as not yet advanced, so AdvanceEntry opens its first range below zero and
    // events at time 0 fire.
    entry.lastTime = -1.0f;
    Queue(AnimationEventType::Start, &entry);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = data->FindAnimation(name);
    if (!animation || track < 0) return nullptr;
    EnsureTrack(track);
    if (TrackEntry* current = tracks[track]) {
        for (TrackEntry* q = current->next; q; q = q->next) Free(q);
        if (current->started) Queue(AnimationEventType::End, current);
        Free(current);
    }
    TrackEntry* entry = NewEntry(track, *animation, loop);
    tracks[track] = entry;
    StartEntry(*entry);
    Drain();
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* animation = data->FindAnimation(name);
    if (!animation || track < 0) return nullptr;
    EnsureTrack(track);
    TrackEntry* entry = NewEntry(track, *animation, loop);
    TrackEntry* last = tracks[track];
    if (!last) {
        tracks[track] = entry;
        // Waiting is expressed as negative track time: a delay of 0.5 gives -0.5, and the entry
        // starts once updates bring it to zero.
        entry->trackTime = -std::max(delay, 0.0f);
        if (entry->trackTime >= 0.0f) StartEntry(*entry);
        Drain();
        return entry;
    }
    while (last->next) last = last->next;
    if (delay <= 0.0f) {
        const float d = last->animation->duration;
        const float elapsed = std::max(last->trackTime, 0.0f);
        if (d > 0.0f) {
            // Rounds up to the end of the loop in progress: duration 2 and elapsed 5 give 6, and a
            // delay of -0.5 makes it 5.5. A non-looping entry already past its end gives the
            // elapsed time, so the new one is due at the next Update.
            delay += last->loop ? d * (1.0f + std::floor(elapsed / d)) : std::max(d, elapsed);
        } else {
            delay += elapsed;
        }
        delay = std::max(delay, 0.0f);
    }
    entry->delay = delay;
    last->next = entry;
    return entry;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && track < static_cast<int>(tracks.size()) ? tracks[track] : nullptr;
}

void AnimationState::ClearTrack(int track) {
    TrackEntry* current = GetCurrent(track);
    if (!current) return;
    for (TrackEntry* q = current->next; q; q = q->next) Free(q);
    if (current->started) Queue(AnimationEventType::End, current);
    Free(current);
    // Emptied before Drain, or an animation that a listener sets on this track would be wiped.
    tracks[track] = nullptr;
    Drain();
}

void AnimationState::ClearTracks() {
    ++draining;  // one batch of notifications
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i) ClearTrack(i);
    --draining;
    Drain();
}

void AnimationState::AdvanceEntry(TrackEntry& entry, float delta) {
    const float before = entry.trackTime;
    entry.trackTime += delta;
    if (!entry.started) {
        if (entry.trackTime < 0.0f) return;
        StartEntry(entry);
    }
    const Animation& anim = *entry.animation;
    const float d = anim.duration;
    const bool first = entry.lastTime < 0.0f;
    auto fire = [&](float from, float to) {
        // The range excludes `from` and includes `to`, so an event on the seam between two updates
        // fires once.
        for (const Event& e : anim.events)
            if (e.time > from && e.time <= to) Queue(AnimationEventType::Event, &entry, &e);
    };
    const float now = entry.trackTime;
    if (d <= 0.0f) {
        if (first) fire(-1.0f, 0.0f);
        if (!entry.completedOnce) {
            entry.completedOnce = true;
            Queue(AnimationEventType::Complete, &entry);
        }
    } else if (entry.loop) {
        // Splits the step at each loop end. With duration 2, going from 1.5 to 2.5 fires events in
        // (1.5, 2], queues Complete, then fires those from 0 up to 0.5.
        const float start = first ? 0.0f : std::max(before, 0.0f);
        int loop = static_cast<int>(std::floor(start / d));
        float from = first ? -1.0f : start - loop * d;
        const int lastLoop = static_cast<int>(std::floor(now / d));
        for (int guard = 0; loop < lastLoop && guard < 64; ++loop, ++guard) {
            fire(from, d);
            entry.completedOnce = true;
            Queue(AnimationEventType::Complete, &entry);
            from = -1.0f;
        }
        fire(from, now - lastLoop * d);
    } else {
        const float from = first ? -1.0f : std::min(std::max(before, 0.0f), d);
        fire(from, std::min(now, d));
        if (now >= d && !entry.completedOnce) {
            entry.completedOnce = true;
            Queue(AnimationEventType::Complete, &entry);
        }
    }
    entry.lastTime = entry.AnimationTime();
}

void AnimationState::Update(float deltaTime) {
    // Holds notifications back until the loop over the tracks is done, since a listener may add
    // tracks and resize the vector being walked.
    ++draining;
    for (size_t i = 0; i < tracks.size(); ++i) {
        TrackEntry* entry = tracks[i];
        if (!entry) continue;
        float remaining = deltaTime * timeScale * entry->timeScale;
        for (int guard = 0; guard < 16; ++guard) {
            TrackEntry* next = entry->next;
            if (next && entry->started && entry->trackTime + remaining >= next->delay) {
                // Play the current entry up to the switch, then hand the rest to the next one.
                const float step = std::max(0.0f, next->delay - entry->trackTime);
                // With the current entry at 0.9, 0.3 to go and a switch at 1.0, it advances by 0.1
                // and the next entry receives 0.2.
                AdvanceEntry(*entry, step);
                remaining -= step;
                Queue(AnimationEventType::End, entry);
                Free(entry);
                tracks[i] = next;
                next->trackTime = 0.0f;
                StartEntry(*next);
                entry = next;
                continue;
            }
            AdvanceEntry(*entry, remaining);
            break;
        }
    }
    --draining;
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // A finished non-looping entry stays on its track, so its last pose is applied until it is
    // replaced or cleared.
    for (const TrackEntry* entry : tracks)
        if (entry && entry->started) entry->animation->Apply(skeleton, entry->AnimationTime());
}

}  // namespace Engine
