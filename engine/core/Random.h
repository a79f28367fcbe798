// The engine's one random source; seeded from the command line or by the test harness,
// so a run can be repeated exactly.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed) { engine_().seed(seed); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_());
    }
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_());
    }
    static float Value() { return Range(0.f, 1.f); }

private:
    static std::mt19937_64& engine_() {
        static std::mt19937_64 e(0x5eed);
        return e;
    }
};

}  // namespace engine
