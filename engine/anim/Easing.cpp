/*
 * Shapes linear progress into eased progress and translates between easing names and enumeration
 * values. EaseCurve does the shaping on a clamped t, and Evaluate applies the result to a range of
 * values. Elastic and back curves leave the range 0 to 1 on their way, so interpolated values can
 * briefly pass either end. The name table and the enumeration have to keep the same order, because
 * the lookups convert between index and value directly.
 */
#include "engine/anim/Easing.h"

#include <array>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Back: how far the curve pulls back before setting off. The in-out variant scales
// it by 1.525 so that each half pulls back about as far as the single curves do.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949095f;

// The phase is a quarter of the period, so at t = 0 the sine is sin(-pi/2) = -1. ElasticOut thus
// starts at 1 * -1 + 1 = 0 without a jump.
constexpr float kElasticPeriod = 0.4f;
constexpr float kElasticPhase = 0.1f;
constexpr float kElasticFrequency = 2.0f * kPi / kElasticPeriod;

// Four parabolic arcs of decreasing height; the breakpoints are 1, 2 and 2.5
// over 2.75, each arc centred between its breakpoints.
float BounceOut(float t) {
    // This is 2.75 squared, so the first arc reaches exactly 1 at t = 1/2.75. The offsets 0.75,
    // 0.9375 and 0.984375 are the low points of the later arcs and make each of them meet 1 at its
    // ends.
    constexpr float k = 7.5625f;
    if (t < 0.36363637f) return k * t * t;
    if (t < 0.72727275f) {
        t -= 0.54545456f;
        return k * t * t + 0.75f;
    }
    if (t < 0.90909094f) {
        t -= 0.8181818f;
        return k * t * t + 0.9375f;
    }
    t -= 0.95454544f;
    return k * t * t + 0.984375f;
}

// The out curve turned half round: time and value both run backwards, so the small bounces come
// first.
float BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }

// EaseFromName accepts either spelling, while EaseName returns only the first.
struct EaseNames {
    std::string_view name;
    std::string_view shortName;
};

// Indexed by the enumeration's value.
constexpr std::array<EaseNames, kEaseCount> kNames = {{
    {"Linear", "linear"},
    {"QuadraticIn", "easeInQuad"},
    {"QuadraticOut", "easeOutQuad"},
    {"QuadraticInOut", "easeInOutQuad"},
    {"QuarticIn", "easeInQuart"},
    {"QuarticOut", "easeOutQuart"},
    {"QuarticInOut", "easeInOutQuart"},
    {"QuinticIn", "easeInQuint"},
    {"QuinticOut", "easeOutQuint"},
    {"QuinticInOut", "easeInOutQuint"},
    {"CubicIn", "easeInCubic"},
    {"CubicOut", "easeOutCubic"},
    {"CubicInOut", "easeInOutCubic"},
    {"ExponentialIn", "easeInExpo"},
    {"ExponentialOut", "easeOutExpo"},
    {"ExponentialInOut", "easeInOutExpo"},
    {"CircularIn", "easeInCirc"},
    {"CircularOut", "easeOutCirc"},
    {"CircularInOut", "easeInOutCirc"},
    {"SinusoidalIn", "easeInSine"},
    {"SinusoidalOut", "easeOutSine"},
    {"SinusoidalInOut", "easeInOutSine"},
    {"ElasticIn", "easeInElastic"},
    {"ElasticOut", "easeOutElastic"},
    {"ElasticInOut", "easeInOutElastic"},
    {"BounceIn", "easeInBounce"},
    {"BounceOut", "easeOutBounce"},
    {"BounceInOut", "easeInOutBounce"},
    {"BackIn", "easeInBack"},
    {"BackOut", "easeOutBack"},
    {"BackInOut", "easeInOutBack"},
}};

}  // namespace

float EaseCurve(Ease ease, float t) {
    // The circular curves need this: for t above 1 the term under their square root would be
    // negative.
    t = Clamp01(t);
    const float u = 2.0f * t;  // the in-out curves run each half over u in [0, 1) and [1, 2]
    switch (ease) {
        case Ease::Linear:
            return t;

        case Ease::QuadraticIn:
            return t * t;
        case Ease::QuadraticOut:
            return t * (2.0f - t);
        case Ease::QuadraticInOut:
            if (u < 1.0f) return u * u / 2.0f;
            // Continues the first half from 0.5 and flattens out at 1. For t = 0.75, u is 1.5 and
            // the result is -(0.5 * -1.5 - 1) / 2 = 0.875.
            return -((u - 1.0f) * (u - 3.0f) - 1.0f) / 2.0f;

        case Ease::CubicIn:
            return t * t * t;
        case Ease::CubicOut: {
            // s runs from -1 to 0, so its cube climbs from -1 to 0 and adding 1 gives the curve.
            // At t = 0.5 that is 1 - 0.125 = 0.875.
            const float s = t - 1.0f;
            return s * s * s + 1.0f;
        }
        case Ease::CubicInOut: {
            if (u < 1.0f) return u * u * u / 2.0f;
            // Over the second half s runs from -1 to 0. At u = 1 the result is (-1 + 2) / 2 = 0.5,
            // where the first half ends.
            const float s = u - 2.0f;
            return (s * s * s + 2.0f) / 2.0f;
        }

        case Ease::QuarticIn:
            return t * t * t * t;
        case Ease::QuarticOut: {
            const float s = t - 1.0f;
            // An even power loses the sign of s, so it is subtracted here, where the cubic and
            // quintic curves add theirs.
            return 1.0f - s * s * s * s;
        }
        case Ease::QuarticInOut: {
            if (u < 1.0f) return u * u * u * u / 2.0f;
            const float s = u - 2.0f;
            return -(s * s * s * s - 2.0f) / 2.0f;
        }

        case Ease::QuinticIn:
            return t * t * t * t * t;
        case Ease::QuinticOut: {
            const float s = t - 1.0f;
            return s * s * s * s * s + 1.0f;
        }
        case Ease::QuinticInOut: {
            if (u < 1.0f) return u * u * u * u * u / 2.0f;
            const float s = u - 2.0f;
            return (s * s * s * s * s + 2.0f) / 2.0f;
        }

        case Ease::SinusoidalIn:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::SinusoidalOut:
            return std::sin(t * kPi / 2.0f);
        case Ease::SinusoidalInOut:
            return (1.0f - std::cos(kPi * t)) / 2.0f;

        // The exponential curves never reach their end on their own (2^-10 is left
        // over), so the ends are pinned.
        case Ease::ExponentialIn:
            if (Approximately(t, 0.0f)) return 0.0f;
            // 1024 is 2^10, so this equals 2^(10 * (t - 1)); at t = 0.5 it is 2^-5, about 0.031.
            return std::pow(1024.0f, t - 1.0f);
        case Ease::ExponentialOut:
            if (Approximately(t, 1.0f)) return 1.0f;
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::ExponentialInOut:
            if (Approximately(t, 0.0f)) return 0.0f;
            if (Approximately(t, 1.0f)) return 1.0f;
            if (u < 1.0f) return std::pow(1024.0f, u - 1.0f) / 2.0f;
            return (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f))) / 2.0f;

        case Ease::CircularIn:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::CircularOut: {
            const float s = t - 1.0f;
            return std::sqrt(1.0f - s * s);
        }
        case Ease::CircularInOut: {
            if (u < 1.0f) return -(std::sqrt(1.0f - u * u) - 1.0f) / 2.0f;
            const float s = u - 2.0f;
            return (std::sqrt(1.0f - s * s) + 1.0f) / 2.0f;
        }

        // The decaying wave never settles exactly on 0 or 1 either; its ends are pinned too.
        case Ease::ElasticIn:
            if (Approximately(t, 0.0f)) return 0.0f;
            if (Approximately(t, 1.0f)) return 1.0f;
            return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - kElasticPhase) * kElasticFrequency);
        case Ease::ElasticOut:
            if (Approximately(t, 0.0f)) return 0.0f;
            if (Approximately(t, 1.0f)) return 1.0f;
            // Swings around 1 with shrinking height. At t = 0.2 the sine is 1 and the factor 2^-2,
            // so the result overshoots to 1.25.
            return std::pow(2.0f, -10.0f * t) * std::sin((t - kElasticPhase) * kElasticFrequency) + 1.0f;
        case Ease::ElasticInOut: {
            if (Approximately(t, 0.0f)) return 0.0f;
            if (Approximately(t, 1.0f)) return 1.0f;
            // a runs from -1 to 1 and is 0 in the middle, where the wave is -1 and both branches
            // give 0.5. The wave grows up to that point and decays after it.
            const float a = u - 1.0f;
            const float wave = std::sin((a - kElasticPhase) * kElasticFrequency);
            if (u < 1.0f) return -0.5f * std::pow(2.0f, 10.0f * a) * wave;
            return 0.5f * std::pow(2.0f, -10.0f * a) * wave + 1.0f;
        }

        case Ease::BounceIn:
            return BounceIn(t);
        case Ease::BounceOut:
            return BounceOut(t);
        case Ease::BounceInOut:
            // Each half is a full bounce curve at half height; the second is raised by 0.5 to join
            // the first.
            if (t < 0.5f) return BounceIn(u) / 2.0f;
            return BounceOut(u - 1.0f) / 2.0f + 0.5f;

        case Ease::BackIn:
            // Negative until t reaches kBack / (kBack + 1), about 0.63; at t = 0.4 the value is
            // about -0.099.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::BackOut: {
            const float s = t - 1.0f;
            // The mirror image of BackIn, so it overshoots instead: about 1.099 at t = 0.6.
            return s * s * ((kBack + 1.0f) * s + kBack) + 1.0f;
        }
        case Ease::BackInOut: {
            if (u < 1.0f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
            const float s = u - 2.0f;
            return (s * s * ((kBackInOut + 1.0f) * s + kBackInOut) + 2.0f) / 2.0f;
        }
    }
    // Reached only by a value outside the cases above, which then acts as linear.
    return t;
}

float Evaluate(Ease ease, float from, float to, float t) {
    // from + (to - from) can miss `to` by a rounding step: the ends are given as they are.
    if (t <= 0.0f) return from;
    if (t >= 1.0f) return to;
    return from + (to - from) * EaseCurve(ease, t);
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        // The match is exact, including case: "easeInQuad" is found, "EaseInQuad" is not.
        if (kNames[i].name == name || kNames[i].shortName == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    // An enumeration variable can hold a number without a name, so the index is checked before the
    // table is read; such a value gives an empty view.
    if (index < 0 || index >= kEaseCount) return {};
    return kNames[index].name;
}

}  // namespace engine
