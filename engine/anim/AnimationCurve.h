// A value over time given by key frames, with smooth (cubic Hermite) segments
// between neighbouring keys shaped by the keys' tangents. Used for authored easing
// shapes and for animation clips.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// Tangents are slopes in value units per time unit: inTangent shapes the segment
// arriving at the key, outTangent the one leaving it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // The keys in any order; they are kept sorted by time (keys with the same time
    // keep their given order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), starting and ending flat.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // The value at time. Before the first key it is the first key's value, from the
    // last key on the last key's value; an empty curve gives 0. A NaN time gives the
    // first key's value.
    float Evaluate(float time) const;

    // Inserts the key in time order and returns its index.
    std::size_t AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
