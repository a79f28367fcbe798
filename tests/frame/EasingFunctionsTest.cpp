/*
 * Checks that the easing functions, reached by name or through Function(type), give exactly the
 * engine's curves, and that key-framed curves are applied to a range in the same way. The table
 * kEntries ties an enumerator, a function, an engine curve and a name together, and the first two
 * tests walk it. Its order matters, because a row's position must equal the enumerator's value.
 * The other tests use fixed numbers for overshoot, rejected values, clamped time and the copy of a
 * caller's curve.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/anim/Easing.h"
#include "frame/EasingFunctions.h"

namespace MeboCore {
namespace {

using Named = float (*)(float, float, float);

struct Entry {
    EasingTypes type;
    Named function;
    engine::Ease ease;
    const char* name;
};

// One identifier fills all four fields, so a row cannot pair a type with another type's function
// or name.
#define EASING_ENTRY(name) \
    { EasingTypes::name, &EasingFunctions::name, engine::Ease::name, #name }
const Entry kEntries[] = {
    EASING_ENTRY(Linear),           EASING_ENTRY(QuadraticIn),   EASING_ENTRY(QuadraticOut),
    EASING_ENTRY(QuadraticInOut),   EASING_ENTRY(QuarticIn),     EASING_ENTRY(QuarticOut),
    EASING_ENTRY(QuarticInOut),     EASING_ENTRY(QuinticIn),     EASING_ENTRY(QuinticOut),
    EASING_ENTRY(QuinticInOut),     EASING_ENTRY(CubicIn),       EASING_ENTRY(CubicOut),
    EASING_ENTRY(CubicInOut),       EASING_ENTRY(ExponentialIn), EASING_ENTRY(ExponentialOut),
    EASING_ENTRY(ExponentialInOut), EASING_ENTRY(CircularIn),    EASING_ENTRY(CircularOut),
    EASING_ENTRY(CircularInOut),    EASING_ENTRY(SinusoidalIn),  EASING_ENTRY(SinusoidalOut),
    EASING_ENTRY(SinusoidalInOut),  EASING_ENTRY(ElasticIn),     EASING_ENTRY(ElasticOut),
    EASING_ENTRY(ElasticInOut),     EASING_ENTRY(BounceIn),      EASING_ENTRY(BounceOut),
    EASING_ENTRY(BounceInOut),      EASING_ENTRY(BackIn),        EASING_ENTRY(BackOut),
    EASING_ENTRY(BackInOut),
};
#undef EASING_ENTRY

// Interior times tell any two curves apart, so a function wired to the wrong curve
// shows; the ends and beyond check the clamping.
constexpr float kProbeTimes[] = {-1.0f, 0.0f, 0.13f, 0.37f, 0.5f, 0.71f, 0.94f, 1.0f, 2.0f};

TEST(EasingFunctions, TypesMatchTheEngineCurvesOneForOne) {
    // Fatal on purpose: an engine curve added without a row here would otherwise go untested by
    // the loops.
    ASSERT_EQ(std::size(kEntries), static_cast<std::size_t>(engine::kEaseCount));
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& e = kEntries[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(static_cast<std::size_t>(e.type), i);
        EXPECT_EQ(static_cast<int>(e.type), static_cast<int>(e.ease));
        EXPECT_EQ(engine::EaseName(e.ease), e.name);
    }
}

TEST(EasingFunctions, NamedFunctionAndFunctionOfItsTypeGiveTheEngineCurve) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        const EasingFunction byType = EasingFunctions::Function(e.type);
        for (float t : kProbeTimes) {
            // The falling range from 3 to -5 also shows a swapped start and end. The comparison is
            // exact, so a wrapper with its own formula could fail on rounding alone.
            const float expected = engine::Evaluate(e.ease, 3.0f, -5.0f, t);
            EXPECT_EQ(e.function(3.0f, -5.0f, t), expected) << "t = " << t;
            EXPECT_EQ(byType(3.0f, -5.0f, t), expected) << "t = " << t;
        }
        // Clamped time: before the start is the start, after the end is the end.
        EXPECT_EQ(e.function(3.0f, -5.0f, -1.0f), e.function(3.0f, -5.0f, 0.0f));
        // Exact as well: at the end a curve must land on -5 itself, without a rounding remainder.
        EXPECT_EQ(e.function(3.0f, -5.0f, 2.0f), -5.0f);
    }
}

TEST(EasingFunctions, KnownOvershootAndUndershoot) {
    EXPECT_NEAR(EasingFunctions::ElasticOut(0.0f, 1.0f, 0.2f), 1.25f, 1e-5f);
    EXPECT_NEAR(EasingFunctions::BackIn(0.0f, 1.0f, 0.5f), -0.0876975f, 1e-6f);
    // from > to: the same shape, mirrored onto the falling range.
    EXPECT_NEAR(EasingFunctions::ElasticOut(10.0f, 0.0f, 0.2f), -2.5f, 1e-4f);
    // The curve value at 0.5 is -0.0876975, so 10 + (0 - 10) * -0.0876975 = 10.876975, past the
    // start on its far side.
    EXPECT_NEAR(EasingFunctions::BackIn(10.0f, 0.0f, 0.5f), 10.876975f, 1e-5f);
    // First half of the curve: 2 * 0.25 * 0.25 = 0.125, and 100 - 100 * 0.125 = 87.5.
    EXPECT_FLOAT_EQ(EasingFunctions::QuadraticInOut(100.0f, 0.0f, 0.25f), 87.5f);
}

TEST(EasingFunctions, FunctionRejectsValuesOutsideTheEnumeration) {
    // The table has 31 rows numbered from 0, so 31 is the first value past the end.
    for (int value : {31, -1, 1000}) {
        try {
            EasingFunctions::Function(static_cast<EasingTypes>(value));
            ADD_FAILURE() << value << " was accepted";
        } catch (const std::out_of_range& error) {
            // The message has to name the rejected value. An exception of another type is not
            // caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(std::to_string(value)), std::string::npos) << error.what();
        }
    }
}

TEST(EasingFunctions, CustomCurveScalesTheCurveValueAtClampedTime) {
    // Overshoots to 1.5 halfway, so the curve's value is used as given, not clamped.
    const engine::AnimationCurve hump({{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 1.0f}});
    // 2 + (4 - 2) * 1.5 = 5, and the falling range below gives 4 - 2 * 1.5 = 1.
    EXPECT_FLOAT_EQ(EasingFunctions::CustomCurve(2.0f, 4.0f, 0.5f, hump), 5.0f);
    EXPECT_FLOAT_EQ(EasingFunctions::CustomCurve(4.0f, 2.0f, 0.5f, hump), 1.0f);
    // A curve that goes on past t = 1 is still read only on [0, 1].
    const engine::AnimationCurve longer = engine::AnimationCurve::Linear(-1.0f, -1.0f, 3.0f, 3.0f);
    // Time 2 is cut to 1, where this straight line reads 1. Read at 2 it would give 6.
    EXPECT_FLOAT_EQ(EasingFunctions::CustomCurve(2.0f, 4.0f, 2.0f, longer), 4.0f);
    EXPECT_FLOAT_EQ(EasingFunctions::CustomCurve(2.0f, 4.0f, -2.0f, longer), 2.0f);
    EXPECT_FLOAT_EQ(EasingFunctions::CustomCurve(2.0f, 4.0f, 0.25f, longer), 2.5f);
}

TEST(EasingFunctions, AnimationCurveFunctionKeepsItsOwnCopy) {
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    const EasingFunction ease = EasingFunctions::AnimationCurveFunction(curve);
    curve.AddKey({0.5f, 10.0f});  // changes the caller's curve only
    EXPECT_FLOAT_EQ(ease(0.0f, 8.0f, 0.5f), 4.0f);
    EXPECT_FLOAT_EQ(ease(0.0f, 8.0f, 3.0f), 8.0f);
    // The added key makes the caller's curve 10 at 0.5, hence 8 * 10 = 80, while the function made
    // earlier still gives 4.
    EXPECT_FLOAT_EQ(EasingFunctions::CustomCurve(0.0f, 8.0f, 0.5f, curve), 80.0f);
}

}  // namespace
}  // namespace MeboCore
