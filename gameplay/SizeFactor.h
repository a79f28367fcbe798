// The size factor of a target that grows after misses: doubled by a miss, up to a cap so a
// target never outgrows the screen, and halved by a hit, never below 1.
#pragma once
#include <algorithm>
#include <cstdint>

namespace SizeFactor {

constexpr int32_t AfterMiss(int32_t factor, int32_t cap) { return factor >= cap / 2 ? cap : factor * 2; }
constexpr int32_t AfterHit(int32_t factor) { return std::max<int32_t>(1, factor / 2); }

}  // namespace SizeFactor
