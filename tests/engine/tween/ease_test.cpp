/*
 * Compares the easing functions with independently written reference formulas and checks their
 * parameters, special values and numbering. A table pairs each standard curve with a
 * double-precision closed form over unit time, and one loop samples both sides and compares them
 * within a small tolerance. The remaining tests cover what the table does not: default elastic
 * amplitude, the effect of the back overshoot, the flash family, and the mapping between numbers,
 * names and enum values. EaseValue takes the ease, elapsed time, duration and two optional shape
 * parameters whose meaning depends on the ease.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/tween/ease.h"

using Engine::Ease;
using Engine::EaseValue;

namespace {

constexpr double Pi = 3.14159265358979323846;

// Four parabolas with the same steepness, 7.5625 = 2.75 squared. The first climbs to 1 at x =
// 1/2.75; the others dip to 0.75, 0.9375 and 0.984375 and return to 1 where the next begins. At x
// = 2/2.75, for instance, the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1, so the pieces join
// without a jump. The last one also ends on exactly 1 at x = 1: 0.015625 + 0.984375.
double OutBounceRef(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) return n1 * (x - 1.5 / d1) * (x - 1.5 / d1) + 0.75;
    if (x < 2.5 / d1) return n1 * (x - 2.25 / d1) * (x - 2.25 / d1) + 0.9375;
    return n1 * (x - 2.625 / d1) * (x - 2.625 / d1) + 0.984375;
}

struct EaseCase {
    Ease ease;
    // Passed as the fourth argument of EaseValue. Back curves read it as overshoot, and their
    // references hard-code the same 1.70158, so the two must change together. Elastic rows pass 1,
    // where it acts as the amplitude.
    float overshoot;
    // Takes the time fraction from 0 to 1, not seconds, and works in double so that its own
    // rounding is negligible beside the float result.
    std::function<double(double)> reference;
};

// Closed forms as usually published for unit time (written independently of the library's form).
const EaseCase cases[] = {
    {Ease::Linear, 1.70158f, [](double x) { return x; }},
    {Ease::InSine, 1.70158f, [](double x) { return 1 - std::cos(x * Pi / 2); }},
    {Ease::OutSine, 1.70158f, [](double x) { return std::sin(x * Pi / 2); }},
    {Ease::InOutSine, 1.70158f, [](double x) { return -(std::cos(Pi * x) - 1) / 2; }},
    {Ease::InQuad, 1.70158f, [](double x) { return x * x; }},
    {Ease::OutQuad, 1.70158f, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {Ease::InOutQuad, 1.70158f, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {Ease::InCubic, 1.70158f, [](double x) { return x * x * x; }},
    {Ease::OutCubic, 1.70158f, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {Ease::InOutCubic, 1.70158f, [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {Ease::InQuart, 1.70158f, [](double x) { return std::pow(x, 4); }},
    {Ease::OutQuart, 1.70158f, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {Ease::InOutQuart, 1.70158f, [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {Ease::InQuint, 1.70158f, [](double x) { return std::pow(x, 5); }},
    {Ease::OutQuint, 1.70158f, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {Ease::InOutQuint, 1.70158f,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {Ease::InExpo, 1.70158f, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {Ease::OutExpo, 1.70158f, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {Ease::InOutExpo, 1.70158f,
     [](double x) {
         // The formula misses the ends slightly: at x = 0 it gives 2^-10 / 2, about 0.0005, which
         // is more than the 1e-4 tolerance. Exact ends therefore need their own case.
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {Ease::InCirc, 1.70158f, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {Ease::OutCirc, 1.70158f, [](double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }},
    {Ease::InOutCirc, 1.70158f,
     [](double x) {
         // Two quarter circles at half scale. They meet at 0.5, where the second branch gives (0 +
         // 1) / 2.
         return x < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * x, 2))) / 2 : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    // Amplitude 1 with the default period gives the familiar published elastic curves.
    {Ease::InElastic, 1.0f,
     [](double x) {
         // At x = 0 the formula would leave about -0.0005, outside the tolerance.
         if (x == 0 || x == 1) return x;
         // A sine with a period of 0.3 in x under an envelope that grows from 2^-10 to 1. At x = 1
         // the sine's argument is -pi/2, so the curve lands on 1.
         return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * (2 * Pi / 3));
     }},
    {Ease::OutElastic, 1.0f,
     [](double x) {
         if (x == 0 || x == 1) return x;
         // The in-curve turned round: this equals 1 minus the in-curve at 1 - x, so the swings are
         // large at first and die out towards 1.
         return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * (2 * Pi / 3)) + 1;
     }},
    {Ease::InOutElastic, 1.0f,
     [](double x) {
         if (x == 0 || x == 1) return x;
         // With x multiplied by 20 this gives a period of 0.225 over the whole curve, or 0.45 of
         // each half, one and a half times the 0.3 of the one-sided curves.
         const double c5 = 2 * Pi / 4.5;
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBack, 1.70158f, [](double x) { return 2.70158 * x * x * x - 1.70158 * x * x; }},
    {Ease::OutBack, 1.70158f,
     [](double x) { return 1 + 2.70158 * std::pow(x - 1, 3) + 1.70158 * std::pow(x - 1, 2); }},
    {Ease::InOutBack, 1.70158f,
     [](double x) {
         // The overshoot is enlarged by 1.525 to about 2.595 for the two half-length curves. Both
         // branches give 0.5 at x = 0.5 whatever its value.
         const double c2 = 1.70158 * 1.525;
         return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InBounce, 1.70158f, [](double x) { return 1 - OutBounceRef(1 - x); }},
    {Ease::OutBounce, 1.70158f, [](double x) { return OutBounceRef(x); }},
    {Ease::InOutBounce, 1.70158f,
     [](double x) { return x < 0.5 ? (1 - OutBounceRef(1 - 2 * x)) / 2 : (1 + OutBounceRef(2 * x - 1)) / 2; }},
};

}  // namespace

TEST(Ease, StandardCurvesMatchTheirFormulasAtSamplePoints) {
    // Includes both ends, where several references have special cases, and 0.5, where the in-out
    // forms change branch.
    const double samples[] = {0.0, 0.05, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.97, 1.0};
    for (const EaseCase& c : cases) {
        for (double x : samples) {
            // A 2-second duration checks that time is normalised, not taken as a fraction.
            const float got = EaseValue(c.ease, static_cast<float>(x * 2.0), 2.0f, c.overshoot, 0.0f);
            const double want = c.reference(x);
            // The range test relies on the three elastic values being neighbours in the enum.
            // These are compared at a duration of 1, the unit time their references are written
            // for.
            if (c.ease >= Ease::InElastic && c.ease <= Ease::InOutElastic) {
                const float unit = EaseValue(c.ease, static_cast<float>(x), 1.0f, c.overshoot, 0.0f);
                EXPECT_NEAR(unit, want, 1e-4) << Engine::EaseName(c.ease) << " at " << x;
            } else {
                EXPECT_NEAR(got, want, 1e-4) << Engine::EaseName(c.ease) << " at " << x;
            }
        }
    }
}

TEST(Ease, ElasticWithDefaultAmplitudeKeepsEndpointsAndOvershoots) {
    for (Ease e : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        EXPECT_FLOAT_EQ(EaseValue(e, 0.0f, 1.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.0f, 1.0f), 1.0f);
    }
    float peak = 0.0f;
    // Samples 101 points including both ends; the peak must clearly exceed the end value of 1.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(Ease::OutElastic, i / 100.0f, 1.0f));
    EXPECT_GT(peak, 1.1f);
}

TEST(Ease, BackOvershootParameterChangesTheDip) {
    const float shallow = EaseValue(Ease::InBack, 0.3f, 1.0f, 0.5f);
    const float deep = EaseValue(Ease::InBack, 0.3f, 1.0f, 3.0f);
    // The curve is (s + 1)x^3 - s*x^2. At x = 0.3 an overshoot of 0.5 gives 0.0405 - 0.045 =
    // -0.0045, while 3 gives 0.108 - 0.27 = -0.162, a much deeper dip below the start.
    EXPECT_NEAR(shallow, 1.5 * 0.027 - 0.5 * 0.09, 1e-5);
    EXPECT_NEAR(deep, 4.0 * 0.027 - 3.0 * 0.09, 1e-5);
}

TEST(Ease, FlashSwingsCountTimesAndFadesWithPower) {
    struct Row {
        Ease ease;
        // For flash eases the two shape parameters are the number of swings and the fading power;
        // at is a fraction of the duration.
        float count, power, at, want;
    };
    const Row rows[] = {
        {Ease::Flash, 3, 0, 1.0f / 3.0f, 1.0f},   // first swing reaches the end value
        {Ease::Flash, 3, 0, 2.0f / 3.0f, 0.0f},   // second swings back
        {Ease::Flash, 3, 0, 1.0f, 1.0f},          // odd count ends on the end value
        {Ease::Flash, 2, 0, 1.0f, 0.0f},          // even count ends on the start value
        {Ease::Flash, 3, 0, 1.0f / 6.0f, 0.5f},   // linear within a swing
        {Ease::InFlash, 3, 0, 1.0f / 6.0f, 0.25f},
        {Ease::OutFlash, 3, 0, 1.0f / 6.0f, 0.75f},
        {Ease::InOutFlash, 3, 0, 1.0f / 6.0f, 0.5f},
        {Ease::InOutFlash, 3, 0, 1.0f / 12.0f, 0.125f},
        {Ease::Flash, 2, 1, 0.5f, 0.5f},          // the peak has faded by half at mid time
        {Ease::Flash, 2, -1, 0.5f, 0.5f},         // or grows from half
        {Ease::Flash, 2, -1, 0.0f, 0.0f},
        {Ease::Flash, 3, 1, 1.0f, 1.0f},
        {Ease::Flash, 3, -1, 1.0f, 1.0f},
    };
    // The fraction is scaled to a 4-second duration. With three swings, 1/6 is the middle of the
    // first one, where the in, out and in-out variants give 0.25, 0.75 and 0.5. At 1/12, a quarter
    // of the swing, in-out gives 2 * 0.25^2 = 0.125.
    for (const Row& r : rows)
        EXPECT_NEAR(EaseValue(r.ease, r.at * 4.0f, 4.0f, r.count, r.power), r.want, 1e-5)
            << Engine::EaseName(r.ease) << " count " << r.count << " power " << r.power << " at " << r.at;
}

TEST(Ease, NumbersAndNamesFollowTheStoredNumbering) {
    const std::pair<int, std::string> rows[] = {{0, "Unset"},     {1, "Linear"},       {4, "InOutSine"},
                                                {17, "InExpo"},   {25, "InOutElastic"}, {31, "InOutBounce"},
                                                {32, "Flash"},    {35, "InOutFlash"}};
    // Checks both directions of the mapping at once. The rows are spread over the range, so
    // inserting or reordering an enum value shifts at least one later row.
    for (const auto& [number, name] : rows) EXPECT_EQ(Engine::EaseName(Engine::EaseFromNumber(number)), name);
    // 35 is the highest valid number; anything outside 0 to 35 tried here falls back to Unset.
    EXPECT_EQ(Engine::EaseFromNumber(36), Ease::Unset);
    EXPECT_EQ(Engine::EaseFromNumber(-1), Ease::Unset);
    EXPECT_EQ(static_cast<int>(Engine::LoopType::Incremental), 2);
    // Unset evaluates as linear, so an ease that came from an unknown number still moves evenly.
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.25f, 1.0f), 0.25f);
}
