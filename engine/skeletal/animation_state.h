#pragma once
// Plays animations on tracks. Each track has a current entry and a queue; a queued entry starts
// when its delay is reached. Tracks apply in order, later ones over earlier ones (no cross-fade).
// Listeners hear start, complete (each loop's end, or once at the end), end (replaced, cleared or
// finished queue) and events, in time order; they may set or add animations themselves.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeletal/skeleton.h"

namespace Engine {

struct TrackEntry {
    const Animation* animation = nullptr;
    int track = 0;
    bool loop = false;
    // Seconds after the previous entry started at which this one starts (queued entries).
    float delay = 0;
    float trackTime = 0;  // seconds since it started (negative while waiting)
    float timeScale = 1;
    // Runs with the state's own listener, for this entry only.
    std::function<void(TrackEntry&)> onComplete;

    float AnimationTime() const;
    bool IsComplete() const { return completedOnce; }

private:
    friend class AnimationState;
    TrackEntry* next = nullptr;
    float lastTime = -1;  // animation time at the previous update; -1 before the first
    bool completedOnce = false;
    bool started = false;
};

enum class AnimationEventType { Start, Complete, End, Event };

class AnimationState {
public:
    using Listener = std::function<void(AnimationEventType, TrackEntry&, const Event*)>;

    explicit AnimationState(const SkeletonData& data);
    ~AnimationState();

    // Replaces the track's current entry and clears its queue. nullptr: no such animation.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the track's last entry; with delay <= 0 it starts when the previous one ends
    // (its current loop, when looping) plus delay. On an empty track it starts after `delay`.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale; }
    void SetListener(Listener value) { listener = std::move(value); }

    // Advances time and reports what happened.
    void Update(float deltaTime);
    // Poses the skeleton from every track.
    void Apply(Skeleton& skeleton) const;
    int TrackCount() const { return static_cast<int>(tracks.size()); }

private:
    struct Pending {
        AnimationEventType type;
        TrackEntry* entry;
        const Event* event;
    };
    TrackEntry* NewEntry(int track, const Animation& animation, bool loop);
    void Free(TrackEntry* entry);
    void EnsureTrack(int track);
    void StartEntry(TrackEntry& entry);
    void AdvanceEntry(TrackEntry& entry, float delta);
    void Queue(AnimationEventType type, TrackEntry* entry, const Event* event = nullptr);
    void Drain();

    const SkeletonData* data;
    std::vector<TrackEntry*> tracks;
    std::vector<std::unique_ptr<TrackEntry>> storage;
    std::vector<TrackEntry*> freeEntries;
    std::vector<TrackEntry*> toFree;
    std::vector<Pending> pending;
    Listener listener;
    float timeScale = 1;
    int draining = 0;
};

}  // namespace Engine
