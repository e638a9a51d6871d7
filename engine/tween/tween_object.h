#pragma once
// Internal state of a tween or sequence. Objects live in pools owned by Tweens; handles carry a
// generation so a reused slot is never mistaken for the tween that held it before.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tween/tweens.h"

namespace Engine::Detail {

enum class ValueKind : uint8_t { None, Floats, Quaternion, EulerLinear, Shake };

struct SequenceEntry {
    TweenObject* child = nullptr;  // nullptr: a callback
    double start = 0.0;
    TweenCallback callback;
};

struct TweenObject {
    // Bookkeeping.
    uint32_t generation = 1;
    bool inUse = false;
    bool isSequence = false;
    bool killed = false;
    bool playing = false;
    bool started = false;
    bool complete = false;
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool blendable = false;
    bool valuesCaptured = false;
    bool fresh = true;  // sequence: nothing at its loop start has fired yet
    TweenObject* parent = nullptr;

    // Timing.
    Ease ease = Ease::Linear;
    float overshoot = DefaultOvershoot;
    float period = DefaultPeriod;
    double duration = 0.0;
    float delay = 0.0f;
    float elapsedDelay = 0.0f;
    double position = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    float timeScale = 1.0f;

    // Identity.
    bool hasIntId = false;
    int intId = 0;
    std::string stringId;
    const void* target = nullptr;

    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Value tweens: the property as up to four floats.
    ValueKind kind = ValueKind::None;
    int components = 0;
    bool hasGetter = false;
    float start[4] = {};
    float end[4] = {};
    float change[4] = {};
    float lastOffset[4] = {};  // blendable: offset already applied
    // Shake.
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    uint64_t seed = 0;

    // Typed accessors, placed into raw storage (every InlineFunction of one capacity has one size).
    alignas(std::max_align_t) unsigned char getterStorage[sizeof(TweenGetter<float>)];
    alignas(std::max_align_t) unsigned char setterStorage[sizeof(TweenSetter<float>)];
    void (*read)(TweenObject&, float* out) = nullptr;
    void (*write)(TweenObject&, const float* in) = nullptr;
    void (*destroyAccessors)(TweenObject&) = nullptr;

    // Sequences.
    std::vector<SequenceEntry> entries;
    double cursor = 0.0;     // where the next Append goes
    double lastStart = 0.0;  // start of the latest tween placed, for Join

    double FullDuration() const;
};

// Sequence playback, in sequence_player.cpp.
void SequenceApply(TweenObject& seq, double prevPosition, double newPosition, bool fire);
void SequenceRewind(TweenObject& seq);
void SequenceRecomputeDuration(TweenObject& seq);

// Shared by the runner and the sequence player, in tweens.cpp.
void GotoInternal(TweenObject& o, double position, bool fire);
void Startup(TweenObject& o);

// Runs a callback safely: the tween may be killed (never released) while it runs.
inline void Invoke(const TweenCallback& callback) {
    if (callback) callback();
}

}  // namespace Engine::Detail
