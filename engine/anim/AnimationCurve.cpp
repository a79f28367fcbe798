/*
 * Key frames stay sorted by time from construction on, because the constructor sorts them and
 * AddKey inserts in place. Evaluate relies on that order to find the two keys around a time by
 * binary search, then blends their values and tangents.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {
namespace {
bool EarlierThan(float time, const Keyframe& key) { return time < key.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time would divide by zero, so they get flat tangents. Otherwise both
    // tangents equal the line's own slope, which makes the cubic straight: (0, 0) to (2, 10) gives
    // 5.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

std::size_t AnimationCurve::AddKey(Keyframe key) {
    // upper_bound places the key after those of equal time, the order the stable sort also keeps.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time, EarlierThan);
    return static_cast<std::size_t>(std::distance(keys_.begin(), keys_.insert(at, key)));
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Written so that NaN lands here too; the search below needs time inside the keys.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // keys_[i - 1].time <= time < keys_[i].time, so the segment has a positive length.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time, EarlierThan);
    const Keyframe& a = *std::prev(next);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per time unit while s runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
