#pragma once
// The process-wide random source. Seeded once at start (a fixed seed in deterministic mode).
#include <cstdint>

#include "engine/core/vector.h"

namespace Engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // 0..1 inclusive.
    static float Value();
    // min..max inclusive for floats.
    static float Range(float min, float max);
    // min..max-1 for ints (min when max <= min).
    static int Range(int min, int max);
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static uint64_t NextBits();

private:
    friend class EffectsRandom;
    static inline uint64_t s0 = 0x9E3779B97F4A7C15ull, s1 = 0xBF58476D1CE4E5B9ull;
};

// The stream for what only looks or sounds different (a pitch, one sound among several, a particle
// system's seed, a shake): drawing from it never shifts what the game's own rolls (traffic, launch
// parts, rewards) come out as, so a coin more on a block changes no traffic. Seeded with Random.
class EffectsRandom {
public:
    // min..max inclusive for floats.
    static float Range(float min, float max);
    // min..max-1 for ints (min when max <= min).
    static int Range(int min, int max);
    static uint64_t NextBits();

private:
    friend class Random;
    static inline uint64_t s0 = 0x6A09E667F3BCC909ull, s1 = 0xBB67AE8584CAA73Bull;
};

}  // namespace Engine
