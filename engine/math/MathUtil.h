// Scalar helpers shared by the engine: approximate float equality, clamping and
// interpolation. Header-only; every function is cheap enough to inline.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// True when a and b differ by less than a millionth of the larger magnitude, or by
// less than a few of the smallest subnormals when both are near zero. So
// Approximately(t, 0) holds only for t that is zero or vanishingly small, while
// values around 1 may differ in their last bits.
inline bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
}

// t limited to [0, 1]. NaN passes through unchanged.
constexpr float Clamp01(float t) {
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return t;
}

// a at t = 0, b at t = 1; t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// current moved towards target by at most maxDelta, never past it. A negative
// maxDelta moves away from target.
inline float MoveTowards(float current, float target, float maxDelta) {
    const float distance = target - current;
    if (std::fabs(distance) <= maxDelta) return target;
    return current + (distance > 0.0f ? maxDelta : -maxDelta);
}

}  // namespace engine
