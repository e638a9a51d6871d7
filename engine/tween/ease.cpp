/*
 * Maps elapsed time t over duration d to an eased fraction, normally running from 0 to 1.
 * EaseValue divides once to get u and picks a formula by ease; the bounce, elastic and flash
 * families share the helpers above it. The overshoot and period arguments change meaning with the
 * family: back curves read overshoot as strength, elastic ones take the pair as amplitude and
 * period, and flashes as swing count and fade power. The remaining functions convert an ease to
 * its name and a number to an ease.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float Pi = 3.14159265358979323846f;
constexpr float HalfPi = Pi * 0.5f;
constexpr float TwoPi = Pi * 2.0f;

// Four parabolas of the same steepness, each shifted to its own low point. 7.5625 is 2.75 squared,
// so the first reaches 1 at u = 1/2.75; the next ones dip to 0.75, 0.9375 and 0.984375 and return
// to 1 at their ends, which keeps the curve continuous.
float OutBounce(float u) {
    if (u < 1.0f / 2.75f) return 7.5625f * u * u;
    if (u < 2.0f / 2.75f) {
        u -= 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    u -= 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}

// Period and phase of an elastic curve; an amplitude below 1 would not reach the end value.
void ElasticShape(float duration, float amplitude, float period, float defaultShare, float& a, float& p,
                  float& s) {
    // A period of 0 asks for the default share of the duration: a duration of 2 with share 0.3
    // gives p = 0.6 and, at the lowest amplitude, s = 0.15.
    p = period == 0.0f ? duration * defaultShare : period;
    a = amplitude;
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        // The phase is chosen so that a * sin(s * TwoPi / p) is 1, which makes the oscillation
        // meet the curve's fixed end exactly. At a = 1 this equals the quarter period used above.
        s = p / TwoPi * std::asin(1.0f / a);
    }
}

// Flashes: the value swings between start and end `count` times; an odd count ends on the end
// value, an even one back on the start. Each swing is shaped by `shape`. A positive power makes the
// swings fade towards the final value as time goes on, a negative one makes them grow from the start.
float FlashValue(float u, float count, float power, int shape) {
    // The count is rounded and is at least 1, so a count of 0 still gives one swing.
    const int n = std::max(1, static_cast<int>(std::lround(count)));
    u = std::clamp(u, 0.0f, 1.0f);
    // step is the current swing and s the progress inside it. With 2 swings, u = 0.75 gives step 1
    // and s = 0.5. The min keeps u = 1 in the last swing with s = 1 instead of opening another.
    const int step = std::min(n - 1, static_cast<int>(u * static_cast<float>(n)));
    const float s = u * static_cast<float>(n) - static_cast<float>(step);
    float shaped = s;
    switch (shape) {
        case 1: shaped = s * s; break;
        case 2: shaped = 1.0f - (1.0f - s) * (1.0f - s); break;
        case 3: shaped = s < 0.5f ? 2.0f * s * s : 1.0f - 2.0f * (1.0f - s) * (1.0f - s); break;
        default: break;
    }
    // Odd steps run backwards, so each swing starts where the one before ended.
    const float swing = (step % 2 == 0) ? shaped : 1.0f - shaped;
    const float end = (n % 2 == 1) ? 1.0f : 0.0f;
    power = std::clamp(power, -1.0f, 1.0f);
    // The distance to the final value shrinks with u. For 2 swings at power 1, u = 0.5 has swing 1
    // and end 0, giving 0.5 instead of 1.
    if (power > 0.0f) return end + (swing - end) * (1.0f - power * u);
    // The scale grows from 1 + power at the start to 1 at the end, so power -1 begins with no
    // movement at all.
    if (power < 0.0f) return swing * (1.0f + power * (1.0f - u));
    return swing;
}

}  // namespace

float EaseValue(Ease ease, float t, float d, float overshoot, float period) {
    // A zero or negative duration counts as finished and avoids the division. This returns 1 for
    // every ease, including flashes with an even count.
    if (d <= 0.0f) return 1.0f;
    // u is not clamped here, so a t outside 0 to d extrapolates in the polynomial curves; Linear
    // at t = 2d returns 2.
    const float u = t / d;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return u;
        case Ease::InSine: return 1.0f - std::cos(u * HalfPi);
        case Ease::OutSine: return std::sin(u * HalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(Pi * u) - 1.0f);
        case Ease::InQuad: return u * u;
        case Ease::OutQuad: return -u * (u - 2.0f);
        // The in-out curves double u and join two halves at 0.5. Here u = 0.75 gives v = 1.5 and w
        // = 0.5, so the result is 0.875, mirroring 0.125 at u = 0.25.
        case Ease::InOutQuad: {
            const float v = u * 2.0f;
            if (v < 1.0f) return 0.5f * v * v;
            const float w = v - 1.0f;
            return -0.5f * (w * (w - 2.0f) - 1.0f);
        }
        case Ease::InCubic: return u * u * u;
        case Ease::OutCubic: {
            const float w = u - 1.0f;
            return w * w * w + 1.0f;
        }
        case Ease::InOutCubic: {
            float v = u * 2.0f;
            if (v < 1.0f) return 0.5f * v * v * v;
            v -= 2.0f;
            return 0.5f * (v * v * v + 2.0f);
        }
        case Ease::InQuart: return u * u * u * u;
        case Ease::OutQuart: {
            const float w = u - 1.0f;
            return -(w * w * w * w - 1.0f);
        }
        case Ease::InOutQuart: {
            float v = u * 2.0f;
            if (v < 1.0f) return 0.5f * v * v * v * v;
            v -= 2.0f;
            return -0.5f * (v * v * v * v - 2.0f);
        }
        case Ease::InQuint: return u * u * u * u * u;
        case Ease::OutQuint: {
            const float w = u - 1.0f;
            return w * w * w * w * w + 1.0f;
        }
        case Ease::InOutQuint: {
            float v = u * 2.0f;
            if (v < 1.0f) return 0.5f * v * v * v * v * v;
            v -= 2.0f;
            return 0.5f * (v * v * v * v * v + 2.0f);
        }
        // The power alone gives about 0.001 at u = 0, so the start is returned exactly; OutExpo
        // has the same gap at its end.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (u - 1.0f));
        case Ease::OutExpo: return t >= d ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * u);
        case Ease::InOutExpo: {
            if (t == 0.0f) return 0.0f;
            if (t >= d) return 1.0f;
            const float v = u * 2.0f;
            if (v < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (v - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (v - 1.0f)));
        }
        // The max keeps the square root real when u lies outside 0 to 1 or rounding pushes the
        // difference below zero.
        case Ease::InCirc: return -(std::sqrt(std::max(0.0f, 1.0f - u * u)) - 1.0f);
        case Ease::OutCirc: {
            const float w = u - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - w * w));
        }
        case Ease::InOutCirc: {
            float v = u * 2.0f;
            if (v < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - v * v)) - 1.0f);
            v -= 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - v * v)) + 1.0f);
        }
        case Ease::InElastic: {
            if (t == 0.0f) return 0.0f;
            if (u >= 1.0f) return 1.0f;
            float a, p, s;
            ElasticShape(d, overshoot, period, 0.3f, a, p, s);
            // w runs from -1 to 0, so the envelope grows from about 0.001 to 1. The phase s is in
            // the same units as d, which is why w is scaled back by d.
            const float w = u - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * w) * std::sin((w * d - s) * TwoPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0.0f) return 0.0f;
            if (u >= 1.0f) return 1.0f;
            float a, p, s;
            ElasticShape(d, overshoot, period, 0.3f, a, p, s);
            return a * std::pow(2.0f, -10.0f * u) * std::sin((u * d - s) * TwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f) return 0.0f;
            const float v = u * 2.0f;
            if (v >= 2.0f) return 1.0f;
            float a, p, s;
            // The default period is half as long again as in the one-sided curves, 0.45 of the
            // duration. Both halves meet at 0.5 where w is 0.
            ElasticShape(d, overshoot, period, 0.3f * 1.5f, a, p, s);
            const float w = v - 1.0f;
            if (v < 1.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * w) * std::sin((w * d - s) * TwoPi / p));
            return a * std::pow(2.0f, -10.0f * w) * std::sin((w * d - s) * TwoPi / p) * 0.5f + 1.0f;
        }
        // A positive overshoot first pulls the value below 0: with overshoot 1, u = 0.25 gives
        // 0.0625 * (0.5 - 1) = -0.03125. With overshoot 0 this is the plain cubic.
        case Ease::InBack: return u * u * ((overshoot + 1.0f) * u - overshoot);
        case Ease::OutBack: {
            const float w = u - 1.0f;
            return w * w * ((overshoot + 1.0f) * w + overshoot) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s = overshoot * 1.525f;
            float v = u * 2.0f;
            if (v < 1.0f) return 0.5f * (v * v * ((s + 1.0f) * v - s));
            v -= 2.0f;
            return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
        }
        // The in curve is the out curve turned around in both time and value; the in-out form
        // squeezes one of each into half the range.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - u);
        case Ease::OutBounce: return OutBounce(u);
        case Ease::InOutBounce:
            if (u < 0.5f) return (1.0f - OutBounce(1.0f - u * 2.0f)) * 0.5f;
            return OutBounce(u * 2.0f - 1.0f) * 0.5f + 0.5f;
        // For flashes, overshoot carries the swing count and period the fade power; the last
        // argument selects the shape within a swing.
        case Ease::Flash: return FlashValue(u, overshoot, period, 0);
        case Ease::InFlash: return FlashValue(u, overshoot, period, 1);
        case Ease::OutFlash: return FlashValue(u, overshoot, period, 2);
        case Ease::InOutFlash: return FlashValue(u, overshoot, period, 3);
    }
    // Reached by a value that matches no case, which then eases linearly.
    return u;
}

const char* EaseName(Ease ease) {
    // Indexed by the numeric value of Ease, so the order must follow the enumerators and a new
    // ease needs its name at the matching place.
    static const char* const names[EaseCount] = {
        "Unset",      "Linear",     "InSine",      "OutSine",   "InOutSine",    "InQuad",     "OutQuad",
        "InOutQuad",  "InCubic",    "OutCubic",    "InOutCubic", "InQuart",     "OutQuart",   "InOutQuart",
        "InQuint",    "OutQuint",   "InOutQuint",  "InExpo",    "OutExpo",      "InOutExpo",  "InCirc",
        "OutCirc",    "InOutCirc",  "InElastic",   "OutElastic", "InOutElastic", "InBack",    "OutBack",
        "InOutBack",  "InBounce",   "OutBounce",   "InOutBounce", "Flash",      "InFlash",    "OutFlash",
        "InOutFlash"};
    const int n = static_cast<int>(ease);
    return (n >= 0 && n < EaseCount) ? names[n] : names[0];
}

// The range is checked before the cast, so an out-of-range number becomes Unset, which EaseValue
// treats as Linear.
Ease EaseFromNumber(int number) {
    return (number >= 0 && number < EaseCount) ? static_cast<Ease>(number) : Ease::Unset;
}

}  // namespace Engine
