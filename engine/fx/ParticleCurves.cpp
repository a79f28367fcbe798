/*
 * Reads and samples the value types of particle settings. The samplers expect their keys in rising
 * order and return a neutral value, 1 or white, when there are none.
 */
#include "engine/fx/ParticleCurves.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace engine {

// Equal ends return at once and use up no random number; reversed ends are put in order first.
float MinMax::Pick() const { return min == max ? min : Random::Range(std::min(min, max), std::max(min, max)); }

void FieldIO<MinMax>::Read(const Json& j, MinMax& value, LoadContext& context) {
    if (j.is_number()) {
        float f = 0;
        FieldIO<float>::Read(j, f, context);
        value = {f, f};
        return;
    }
    Vec2 range{value.min, value.max};
    if (!j.is_array()) return fields::ReportBadField(context, "a number or [min, max]", j);
    FieldIO<Vec2>::Read(j, range, context);
    value = {range.x, range.y};
}

float LifeCurve::Evaluate(float t, Ease easing) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec2 a = keys[i - 1], b = keys[i];
        if (t > b.x) continue;
        const float span = b.x - a.x;
        // With keys [0, 0.5] and [1, 1.5], t = 0.25 gives u = 0.25 and, when linear, 0.75.
        const float u = span > 0 ? (t - a.x) / span : 1;
        return engine::Evaluate(easing, a.y, b.y, u);
    }
    return keys.back().y;
}

Color SteppedGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    // With keys at 0.3 and 1, t = 0.5 takes the second colour.
    for (const GradientKey& k : keys)
        if (t <= k.time) return k.color;
    return keys.back().color;
}

}  // namespace engine
