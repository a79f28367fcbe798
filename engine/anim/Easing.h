// Easing curves: the classic in / out / in-out shapes of ten families, as
// normalised curves e(t) on [0, 1] with e(0) = 0 and e(1) = 1, plus lookup by name
// for data and scripts that name a curve ("easeOutBack", "BounceOut").
//
// Notes: the elastic curves use period 0.4 and phase 0.1 in all three variants.
// Back and elastic curves leave [0, 1] in between (undershoot and overshoot).
#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The values are stored in data and shared with the game's own easing list;
// never reorder.
enum class Ease : int {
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

inline constexpr int kEaseCount = 31;

// The curve's value at t, with t clamped to [0, 1] first. A value outside the
// enumeration behaves as Linear.
float EaseCurve(Ease ease, float t);

// from + (to - from) * EaseCurve(ease, t). from may be greater than to.
float Evaluate(Ease ease, float from, float to, float t);

// Accepts the enumeration names ("ExponentialOut") and the short names
// ("linear", "easeInQuad", "easeOutExpo", "easeInOutBack", with the families
// Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Bounce, Back).
// Case-sensitive; anything else gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name);

// The enumeration name ("BackInOut"); empty for a value outside the enumeration.
std::string_view EaseName(Ease ease);

}  // namespace engine
