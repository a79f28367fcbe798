/*
 * Turns an easing type, or an authored animation curve, into a callable that the tween runner can
 * store. The named curves do no arithmetic here: each passes its own Ease value through Eased to
 * the engine's Evaluate. Function looks a type up in kCurves, a table of pointers to those named
 * curves in the order of the type's values. CustomCurve does its own interpolation, and
 * AnimationCurveFunction wraps it together with a curve. Nothing here keeps state between calls.
 */
#include "frame/EasingFunctions.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/anim/Easing.h"
#include "engine/math/MathUtil.h"

namespace MeboCore {
namespace {

using engine::Ease;

// The common path of the named curves. Their results come from engine::Evaluate, so a change to a
// formula in the engine reaches both Function's callers and direct callers of a named curve.
float Eased(Ease ease, float from, float to, float t) { return engine::Evaluate(ease, from, to, t); }

using Curve = float (*)(float, float, float);

// Indexed by the type's value.
constexpr std::array<Curve, engine::kEaseCount> kCurves = {
    &EasingFunctions::Linear,           &EasingFunctions::QuadraticIn,   &EasingFunctions::QuadraticOut,
    &EasingFunctions::QuadraticInOut,   &EasingFunctions::QuarticIn,     &EasingFunctions::QuarticOut,
    &EasingFunctions::QuarticInOut,     &EasingFunctions::QuinticIn,     &EasingFunctions::QuinticOut,
    &EasingFunctions::QuinticInOut,     &EasingFunctions::CubicIn,       &EasingFunctions::CubicOut,
    &EasingFunctions::CubicInOut,       &EasingFunctions::ExponentialIn, &EasingFunctions::ExponentialOut,
    &EasingFunctions::ExponentialInOut, &EasingFunctions::CircularIn,    &EasingFunctions::CircularOut,
    &EasingFunctions::CircularInOut,    &EasingFunctions::SinusoidalIn,  &EasingFunctions::SinusoidalOut,
    &EasingFunctions::SinusoidalInOut,  &EasingFunctions::ElasticIn,     &EasingFunctions::ElasticOut,
    &EasingFunctions::ElasticInOut,     &EasingFunctions::BounceIn,      &EasingFunctions::BounceOut,
    &EasingFunctions::BounceInOut,      &EasingFunctions::BackIn,        &EasingFunctions::BackOut,
    &EasingFunctions::BackInOut,
};

// Function casts the type to int32_t before its range check. With a 64-bit type, a value of 2^32
// would be cut to 0 and pass as Linear instead of being refused.
static_assert(sizeof(EasingTypes) == 4, "EasingTypes is stored as a 32-bit value");

}  // namespace

// The named curves share one signature so that their addresses fit in kCurves. For Linear, from
// 10, to 20 and t 0.25 give 12.5. A new type needs a function here and a table entry at its own
// value: the array's size comes from the engine's count, so an entry left out at the end compiles
// as a null pointer.
float EasingFunctions::Linear(float from, float to, float t) { return Eased(Ease::Linear, from, to, t); }
float EasingFunctions::QuadraticIn(float from, float to, float t) { return Eased(Ease::QuadraticIn, from, to, t); }
float EasingFunctions::QuadraticOut(float from, float to, float t) { return Eased(Ease::QuadraticOut, from, to, t); }
float EasingFunctions::QuadraticInOut(float from, float to, float t) {
    return Eased(Ease::QuadraticInOut, from, to, t);
}
float EasingFunctions::QuarticIn(float from, float to, float t) { return Eased(Ease::QuarticIn, from, to, t); }
float EasingFunctions::QuarticOut(float from, float to, float t) { return Eased(Ease::QuarticOut, from, to, t); }
float EasingFunctions::QuarticInOut(float from, float to, float t) { return Eased(Ease::QuarticInOut, from, to, t); }
float EasingFunctions::QuinticIn(float from, float to, float t) { return Eased(Ease::QuinticIn, from, to, t); }
float EasingFunctions::QuinticOut(float from, float to, float t) { return Eased(Ease::QuinticOut, from, to, t); }
float EasingFunctions::QuinticInOut(float from, float to, float t) { return Eased(Ease::QuinticInOut, from, to, t); }
// Cubic comes after Quintic, at 10 to 12 in the table; sorting the entries by power would make
// Function return the wrong curves.
float EasingFunctions::CubicIn(float from, float to, float t) { return Eased(Ease::CubicIn, from, to, t); }
float EasingFunctions::CubicOut(float from, float to, float t) { return Eased(Ease::CubicOut, from, to, t); }
float EasingFunctions::CubicInOut(float from, float to, float t) { return Eased(Ease::CubicInOut, from, to, t); }
float EasingFunctions::ExponentialIn(float from, float to, float t) { return Eased(Ease::ExponentialIn, from, to, t); }
float EasingFunctions::ExponentialOut(float from, float to, float t) {
    return Eased(Ease::ExponentialOut, from, to, t);
}
float EasingFunctions::ExponentialInOut(float from, float to, float t) {
    return Eased(Ease::ExponentialInOut, from, to, t);
}
float EasingFunctions::CircularIn(float from, float to, float t) { return Eased(Ease::CircularIn, from, to, t); }
float EasingFunctions::CircularOut(float from, float to, float t) { return Eased(Ease::CircularOut, from, to, t); }
float EasingFunctions::CircularInOut(float from, float to, float t) { return Eased(Ease::CircularInOut, from, to, t); }
float EasingFunctions::SinusoidalIn(float from, float to, float t) { return Eased(Ease::SinusoidalIn, from, to, t); }
float EasingFunctions::SinusoidalOut(float from, float to, float t) { return Eased(Ease::SinusoidalOut, from, to, t); }
float EasingFunctions::SinusoidalInOut(float from, float to, float t) {
    return Eased(Ease::SinusoidalInOut, from, to, t);
}
float EasingFunctions::ElasticIn(float from, float to, float t) { return Eased(Ease::ElasticIn, from, to, t); }
float EasingFunctions::ElasticOut(float from, float to, float t) { return Eased(Ease::ElasticOut, from, to, t); }
float EasingFunctions::ElasticInOut(float from, float to, float t) { return Eased(Ease::ElasticInOut, from, to, t); }
float EasingFunctions::BounceIn(float from, float to, float t) { return Eased(Ease::BounceIn, from, to, t); }
float EasingFunctions::BounceOut(float from, float to, float t) { return Eased(Ease::BounceOut, from, to, t); }
float EasingFunctions::BounceInOut(float from, float to, float t) { return Eased(Ease::BounceInOut, from, to, t); }
// BackOut overshoots before it settles, as the growing panel in PopIn does, so a caller must not
// rely on results staying between from and to.
float EasingFunctions::BackIn(float from, float to, float t) { return Eased(Ease::BackIn, from, to, t); }
float EasingFunctions::BackOut(float from, float to, float t) { return Eased(Ease::BackOut, from, to, t); }
float EasingFunctions::BackInOut(float from, float to, float t) { return Eased(Ease::BackInOut, from, to, t); }

float EasingFunctions::CustomCurve(float from, float to, float t, const engine::AnimationCurve& curve) {
    // Only t is clamped, not what the curve returns: from 0 to 10, a curve value of 1.2 gives 12.
    // The move ends at to only if the curve is 1 at t = 1. A falling range works too: from 20 to
    // 10 at 0.25 gives 17.5.
    return from + curve.Evaluate(engine::Clamp01(t)) * (to - from);
}

EasingFunction EasingFunctions::Function(EasingTypes type) {
    const auto index = static_cast<int32_t>(type);
    // Checked here because operator[] of std::array does no check of its own. With the 31 curves
    // listed, -1 fails the first test and 31 the second.
    if (index < 0 || index >= static_cast<int32_t>(kCurves.size())) {
        throw std::out_of_range("EasingFunctions::Function: easing type " + std::to_string(index) + " is outside 0.." +
                                std::to_string(kCurves.size() - 1));
    }
    return kCurves[static_cast<std::size_t>(index)];
}

EasingFunction EasingFunctions::AnimationCurveFunction(const engine::AnimationCurve& curve) {
    // Captured by value because the returned function may outlive the caller's curve; a captured
    // reference would then dangle.
    return [curve](float from, float to, float t) { return CustomCurve(from, to, t, curve); };
}

}  // namespace MeboCore
