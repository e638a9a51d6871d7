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
    static inline uint64_t s0 = 0x9E3779B97F4A7C15ull, s1 = 0xBF58476D1CE4E5B9ull;
};

}  // namespace Engine
