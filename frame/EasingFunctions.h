// The framework's easing curves by type, for its own tween runner: each function
// interpolates from -> to over a normalised time t, which it clamps to [0, 1]
// first, so any t <= 0 gives from and any t >= 1 gives from + (to - from). The
// curves themselves are the engine's (engine/anim/Easing.h).
#pragma once
#include <cstdint>
#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"

namespace MeboCore {

// The curves by type: the engine's own list (Linear 0 ... BackInOut 30, a 32-bit
// enumeration), so the framework and the engine's tweens can never disagree.
using EasingTypes = engine::Ease;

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
