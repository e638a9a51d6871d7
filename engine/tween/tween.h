#pragma once
// Tweens and sequences, held through small value handles. A handle stays safe after its tween is
// killed and its slot reused: every call on a stale handle does nothing and queries return defaults.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tween/ease.h"
#include "engine/tween/inline_function.h"

namespace Engine {

using TweenCallback = InlineFunction<void()>;

namespace Detail {
struct TweenObject;
}

class Tween {
public:
    Tween() = default;

    // Not killed (a completed tween with auto-kill off stays active until killed).
    bool IsActive() const;
    // Active, not paused and not complete (true while waiting out its delay).
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsSequence() const;
    // Belongs to a sequence, which then controls it.
    bool IsNested() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& other) const { return object == other.object && generation == other.generation; }

    // Options. Set them before the tween starts; a tween inside a sequence follows the sequence's
    // clock (its delay becomes an offset when it is appended, its loops must be finite).
    Tween& SetEase(Ease ease, float overshootOrAmplitude = DefaultOvershoot, float period = DefaultPeriod);
    Tween& SetDelay(float seconds);
    // count -1: endless.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the value at start.
    Tween& SetRelative(bool relative = true);
    // Plays from the end value to the current one; the property jumps to the end value now.
    Tween& From(bool relative = false);
    Tween& SetId(int id);
    Tween& SetId(std::string_view id);
    Tween& SetTarget(const void* target);
    Tween& SetTimeScale(float scale);
    // Unscaled time ignores Engine::Time's time scale (the tween time scale still applies).
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    // Control (top-level tweens only; a nested tween is driven by its sequence).
    void Pause();
    void Play();
    void TogglePause();
    void Restart(bool includeDelay = true);
    // Jumps to a position (seconds, loops included, delay excluded) without callbacks.
    void Goto(float position, bool andPlay = false);
    // Jumps to the end and runs OnComplete (an endless tween ends at the end of its current loop).
    // withCallbacks also runs the callbacks of a sequence that are passed on the way.
    void Complete(bool withCallbacks = false);
    // Kills the tween, completing it first when asked; OnKill runs.
    void Kill(bool complete = false);

    float Elapsed(bool includeLoops = true) const;
    // Endless tweens report infinity with loops included.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    float TimeScale() const;
    bool HasIntId() const;
    int IntId() const;
    std::string_view StringId() const;
    const void* Target() const;

protected:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(Detail::TweenObject* o);
    Detail::TweenObject* Live() const;

    Detail::TweenObject* object = nullptr;
    uint32_t generation = 0;
};

// A timeline of tweens, pauses and callbacks. Build it before it starts (the first update).
class Sequence : public Tween {
public:
    Sequence() = default;
    // After everything so far.
    Sequence& Append(Tween tween);
    // At the same start as the last appended, joined or inserted tween.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atPosition, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atPosition, TweenCallback callback);

private:
    friend class Tweens;
    explicit Sequence(Detail::TweenObject* o) : Tween(o) {}
};

}  // namespace Engine
