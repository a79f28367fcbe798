// How one of the framework's eased tweens runs: its length, its curve and whether it repeats.
// A plain record: components hold one as a configured field ("settings": {...}).
#pragma once
#include "engine/anim/AnimationCurve.h"
#include "frame/EasingFunctions.h"

namespace MeboCore {

enum class TweenRepeat : int { Once = 0, PingPong = 1, Loop = 2 };

struct TweenSettings {
    bool eased = true;
    // When set, animationCurve shapes the tween instead of `easing`.
    bool useCustomCurve = false;
    EasingTypes easing = EasingTypes::QuadraticOut;
    // Not read from data: a code-made curve for useCustomCurve.
    engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float animationLength = 1.0f;  // seconds
    // Runs on real time, through a paused or slowed game clock.
    bool unscaledTime = false;
    TweenRepeat animationRepeat = TweenRepeat::Once;

    template <class V>
    void Fields(V& v) {
        v("eased", eased);
        v("useCustomCurve", useCustomCurve);
        v("easing", easing);
        v("animationLength", animationLength);
        v("unscaledTime", unscaledTime);
        v("animationRepeat", animationRepeat);
    }
};

}  // namespace MeboCore
