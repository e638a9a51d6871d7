#pragma once
// Easing curves, numbered as settings and track data store them.
namespace Engine {

enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};
inline constexpr int EaseCount = 36;

enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

// Back overshoot, elastic amplitude and flash count share one parameter, as is customary.
inline constexpr float DefaultOvershoot = 1.70158f;
// Elastic period (0 picks 0.3 of the duration) and flash decay power (-1..1).
inline constexpr float DefaultPeriod = 0.0f;

// Eased progress at `time` of `duration` (0 at the start, 1 at the end; back and elastic curves
// leave 0..1 on the way). Unset evaluates as Linear; callers map Unset to their default ease first.
float EaseValue(Ease ease, float time, float duration, float overshootOrAmplitude = DefaultOvershoot,
                float period = DefaultPeriod);

// The ease's name as listed above ("InOutQuad"); "Unset" for numbers out of range.
const char* EaseName(Ease ease);
// Ease from a stored number; Unset when out of range.
Ease EaseFromNumber(int number);

}  // namespace Engine
