// Value types of particle settings: a random range, a curve over a particle's life, and a
// stepped gradient whose picks are always one of its key colours.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Fields.h"

namespace engine {

// A number, or a range to pick from: `5` or `[2, 8]` in a template.
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float value) : min(value), max(value) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const;  // uniform in [min, max], from engine/core/Random.h
};

template <>
struct FieldIO<MinMax> {
    static void Read(const Json& j, MinMax& value, LoadContext& context);
    static void Remap(MinMax&, CloneContext&) {}
    static void Write(Json& out, const MinMax& v) { out = v.min == v.max ? Json(v.min) : Json::array({v.min, v.max}); }
};

// A multiplier over a particle's normalised age: keys [t, value] with t in 0..1, joined by
// `ease` (an easing name, "linear" by default) from each key to the next; flat before the
// first key and after the last. No keys: always 1.
//   "sizeOverLife": {"keys": [[0, 0.5], [1, 1.5]], "ease": "easeOutQuad"}
struct LifeCurve {
    std::vector<Vec2> keys;
    std::string ease = "linear";
    template <class V>
    void Fields(V& v) {
        v("keys", keys);
        v("ease", ease);
    }
    // The curve's easing (Linear for a name that is none); look it up once per batch of calls.
    Ease Easing() const { return EaseFromName(ease).value_or(Ease::Linear); }
    float Evaluate(float t, Ease easing) const;
    float Evaluate(float t) const { return Evaluate(t, Easing()); }
};

// Colour keys [time, colour]; Evaluate(t) is the colour of the first key at or after t (the
// last key's past the end), never a blend: a key holds from the previous key's time to its own.
struct GradientKey {
    float time = 0;
    Color color;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("color", color);
    }
};

struct SteppedGradient {
    std::vector<GradientKey> keys;  // in time order
    Color Evaluate(float t) const;
};

}  // namespace engine
