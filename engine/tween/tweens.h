#pragma once
// The tween runner: creates tweens of any property through a getter/setter pair, updates them once
// per frame and offers the global operations (time scale, pause/play all, kill by id or target).
// Objects come from pools sized by SetCapacity, so after warm-up nothing is allocated per frame or
// per tween built (callables that fit an InlineFunction included).
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace Engine {

template <class T>
using TweenGetter = InlineFunction<T()>;
template <class T>
using TweenSetter = InlineFunction<void(T)>;

enum class RotateMode {
    Fast,           // the shortest way to the target rotation
    FastBeyond360,  // Euler angles interpolated as numbers, so turns beyond 360 degrees happen
};

class Tweens {
public:
    // Pool sizes; grows (with a warning in the log) when exceeded.
    static void SetCapacity(int tweens, int sequences);
    static int TweenCapacity();
    static int SequenceCapacity();

    // Global multiplier of every tween's time.
    static void SetTimeScale(float scale);
    static float TimeScale();
    static void SetDefaultEase(Ease ease, float overshootOrAmplitude = DefaultOvershoot,
                               float period = DefaultPeriod);
    static Ease DefaultEase();
    static void SetDefaultAutoKill(bool autoKill);
    static void SetDefaultLoopType(LoopType type);
    static void SetDefaultUnscaled(bool unscaled);

    static Tween To(TweenGetter<float> getter, TweenSetter<float> setter, float end, float duration);
    static Tween To(TweenGetter<Vector2> getter, TweenSetter<Vector2> setter, Vector2 end, float duration);
    static Tween To(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 end, float duration);
    static Tween To(TweenGetter<Vector4> getter, TweenSetter<Vector4> setter, Vector4 end, float duration);
    static Tween To(TweenGetter<Color> getter, TweenSetter<Color> setter, Color end, float duration);
    // Spherical interpolation to the rotation.
    static Tween To(TweenGetter<Quaternion> getter, TweenSetter<Quaternion> setter, Quaternion end, float duration);
    // To Euler angles (degrees, z then x then y) on a rotation property.
    static Tween ToRotation(TweenGetter<Quaternion> getter, TweenSetter<Quaternion> setter, Vector3 endEuler,
                            float duration, RotateMode mode = RotateMode::Fast);
    // Blendable relative tweens: each frame adds the change since the previous frame to the current
    // value, so several of them on one property add up (Euler angles on an angles property too).
    static Tween By(TweenGetter<float> getter, TweenSetter<float> setter, float by, float duration);
    static Tween By(TweenGetter<Vector2> getter, TweenSetter<Vector2> setter, Vector2 by, float duration);
    static Tween By(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 by, float duration);
    // A number from `from` to `to`, handed to `setter` every frame.
    static Tween Value(float from, float to, float duration, TweenSetter<float> setter);
    // Shakes a position around its value at start: `vibrato` swings per second, each off the
    // opposite direction by up to `randomness` degrees, shrinking to nothing when fadeOut.
    static Tween Shake(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, float duration, Vector3 strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Sequence CreateSequence();

    // Advances every playing top-level tween. The frame loop calls it through TweenSystem.
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Each returns how many top-level tweens and sequences it touched.
    static int KillAll(bool complete = false);
    static int KillById(int id, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillByTarget(const void* target, bool complete = false);
    static int PauseAll();
    static int PlayAll();
    static int PauseByTarget(const void* target);
    static int PlayByTarget(const void* target);
    static int CompleteByTarget(const void* target);
    static bool IsTweening(const void* target);
    static int ActiveCount();
    static int PlayingCount();

    // Drops every tween without callbacks and restores the defaults (tests, full restarts).
    // Not to be called from inside a tween callback.
    static void Reset();
};

// Runs Tweens::Update after the components' Update, with Engine::Time's frame times.
class TweenSystem : public FrameSystem {
public:
    void AfterUpdate() override;
};

}  // namespace Engine
