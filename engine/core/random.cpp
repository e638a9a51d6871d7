/*
 * Both classes run the same helpers on their own pair of state words, so a draw from one stream
 * leaves the other where it was. InitState reseeds both. A roll costs one draw, except that an
 * empty int range costs none and the sphere and circle methods draw until a point fits.
 */
#include "engine/core/random.h"

namespace Engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Seed(uint64_t seed, uint64_t& s0, uint64_t& s1) {
    s0 = SplitMix(seed);
    s1 = SplitMix(seed);
    // xorshift never leaves an all-zero state: every later draw would be 0.
    if (s0 == 0 && s1 == 0)
        s1 = 1;
}

// xorshift128+
uint64_t Next(uint64_t& s0, uint64_t& s1) {
    uint64_t a = s0;
    const uint64_t b = s1;
    s0 = b;
    a ^= a << 23;
    s1 = a ^ b ^ (a >> 17) ^ (b >> 26);
    return s1 + b;
}

float UnitOf(uint64_t bits) {
    // Keeps the top 24 bits, which a float holds exactly: 0 gives 0, and 0xFFFFFF gives exactly 1.
    return static_cast<float>(bits >> 40) / static_cast<float>((1ull << 24) - 1);
}

int IntRange(int min, int max, uint64_t& s0, uint64_t& s1) {
    if (max <= min)
        return min;
    // Widened first, since max - min can overflow an int. For 3 and 7 the span is 4, so results
    // are 3 to 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next(s0, s1) % span));
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Seed(seed, s0, s1);
    // The changed seed keeps the two streams from producing the same sequence.
    Seed(seed ^ 0x5DEECE66Dull, EffectsRandom::s0, EffectsRandom::s1);
}

uint64_t Random::NextBits() {
    return Next(s0, s1);
}

float Random::Value() {
    return UnitOf(NextBits());
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    return IntRange(min, max, s0, s1);
}

uint64_t EffectsRandom::NextBits() {
    return Next(s0, s1);
}

float EffectsRandom::Range(float min, float max) {
    return min + (max - min) * UnitOf(NextBits());
}

int EffectsRandom::Range(int min, int max) {
    return IntRange(min, max, s0, s1);
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.SqrMagnitude() <= 1.0f)
            return v;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.SqrMagnitude() <= 1.0f)
            return v;
    }
}

}  // namespace Engine
