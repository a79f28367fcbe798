// The framework's easing curves by type, for its own tween runner: each function
// interpolates from -> to over a normalised time t, which it clamps to [0, 1]
// first, so any t <= 0 gives from and any t >= 1 gives from + (to - from). The
// curves themselves are the engine's (engine/anim/Easing.h).
#pragma once
#include <cstdint>
#include <functional>

#include "engine/anim/AnimationCurve.h"

namespace MeboCore {

// Same members and values as engine::Ease; stored in settings, never reorder.
enum class EasingTypes : int32_t {
    Linear = 0,
    QuadraticIn = 1,
    QuadraticOut = 2,
    QuadraticInOut = 3,
    QuarticIn = 4,
    QuarticOut = 5,
    QuarticInOut = 6,
    QuinticIn = 7,
    QuinticOut = 8,
    QuinticInOut = 9,
    CubicIn = 10,
    CubicOut = 11,
    CubicInOut = 12,
    ExponentialIn = 13,
    ExponentialOut = 14,
    ExponentialInOut = 15,
    CircularIn = 16,
    CircularOut = 17,
    CircularInOut = 18,
    SinusoidalIn = 19,
    SinusoidalOut = 20,
    SinusoidalInOut = 21,
    ElasticIn = 22,
    ElasticOut = 23,
    ElasticInOut = 24,
    BounceIn = 25,
    BounceOut = 26,
    BounceInOut = 27,
    BackIn = 28,
    BackOut = 29,
    BackInOut = 30,
};

// (from, to, t) -> eased value.
using EasingFunction = std::function<float(float, float, float)>;

class EasingFunctions {
  public:
    static float Linear(float from, float to, float t);
    static float QuadraticIn(float from, float to, float t);
    static float QuadraticOut(float from, float to, float t);
    static float QuadraticInOut(float from, float to, float t);
    static float QuarticIn(float from, float to, float t);
    static float QuarticOut(float from, float to, float t);
    static float QuarticInOut(float from, float to, float t);
    static float QuinticIn(float from, float to, float t);
    static float QuinticOut(float from, float to, float t);
    static float QuinticInOut(float from, float to, float t);
    static float CubicIn(float from, float to, float t);
    static float CubicOut(float from, float to, float t);
    static float CubicInOut(float from, float to, float t);
    static float ExponentialIn(float from, float to, float t);
    static float ExponentialOut(float from, float to, float t);
    static float ExponentialInOut(float from, float to, float t);
    static float CircularIn(float from, float to, float t);
    static float CircularOut(float from, float to, float t);
    static float CircularInOut(float from, float to, float t);
    static float SinusoidalIn(float from, float to, float t);
    static float SinusoidalOut(float from, float to, float t);
    static float SinusoidalInOut(float from, float to, float t);
    static float ElasticIn(float from, float to, float t);
    static float ElasticOut(float from, float to, float t);
    static float ElasticInOut(float from, float to, float t);
    static float BounceIn(float from, float to, float t);
    static float BounceOut(float from, float to, float t);
    static float BounceInOut(float from, float to, float t);
    static float BackIn(float from, float to, float t);
    static float BackOut(float from, float to, float t);
    static float BackInOut(float from, float to, float t);

    // from + curve(t) * (to - from), with t clamped to [0, 1] before the curve sees it.
    static float CustomCurve(float from, float to, float t, const engine::AnimationCurve& curve);

    // The function named like the type. Throws std::out_of_range for a value
    // outside the enumeration: that is a programming error, not a runtime condition.
    static EasingFunction Function(EasingTypes type);

    // A function that calls CustomCurve with its own copy of curve.
    static EasingFunction AnimationCurveFunction(const engine::AnimationCurve& curve);
};

}  // namespace MeboCore
