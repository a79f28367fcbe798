/*
 * Checks the numeric side of animation: the float helpers, the easing curves, their names and the
 * keyed curves. Properties shared by the easing curves, such as exact ends, continuity and
 * mirrored variants, are tested by looping over the enumeration's indices, and a table of worked
 * values then pins the individual formulas. Several loops rely on the enumeration's layout, with
 * each family after Linear in the order In, Out, InOut. Exact comparison is used where a value
 * must be hit precisely, and a tolerance where rounding is expected.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// Lets loops walk the curves by index, and lets tests build values outside the enumeration.
Ease EaseAt(int index) { return static_cast<Ease>(index); }

// The cases bracket the tolerance: a relative difference of about 5e-7 (1000 and 1000.0005) still
// counts as equal, while 1e-5 does not. Against zero there is nothing to be relative to, so even
// 1e-7 differs and only something like the smallest denormal passes.
TEST(MathUtil, ApproximatelyIsRelativeAwayFromZeroAndTinyAtZero) {
    struct Case {
        float a, b;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true},          {1.0f, std::nextafter(1.0f, 2.0f), true},
        {1000.0f, 1000.0005f, true}, {1.0f, 1.00001f, false},
        {0.0f, 0.0f, true},          {0.0f, FLT_TRUE_MIN, true},
        {0.0f, 1e-7f, false},        {-1.0f, 1.0f, false},
    };
    // Both orders are tried because the result must not depend on which argument comes first.
    for (const Case& c : cases) {
        EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(MathUtil, InterpolationHelpersClampAndStop) {
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    // A fraction of 3 is clamped to 1, so the result stops at the far end instead of reaching 8.
    EXPECT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 2.5f), 0.25f);
    // Descending ends work too: (2.5 - 4) / (2 - 4) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(4.0f, 2.0f, 2.5f), 0.75f);
    // Equal ends would divide zero by zero; the answer is 0, not NaN.
    EXPECT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);  // never past the target
    // A negative step moves away from the target: 5 - 1 = 4.
    EXPECT_EQ(MoveTowards(5.0f, 10.0f, -1.0f), 4.0f);
}

// Exact ends: a tween's last step relies on landing on its target.
TEST(EaseCurve, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease ease = EaseAt(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(EaseCurve(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseCurve(ease, 1.0f), 1.0f);
        // Time has to be clamped before the formula runs, since an infinite time would turn many
        // of these formulas into infinity or NaN.
        EXPECT_EQ(EaseCurve(ease, -1.0f), EaseCurve(ease, 0.0f));
        EXPECT_EQ(EaseCurve(ease, 2.0f), EaseCurve(ease, 1.0f));
        EXPECT_EQ(EaseCurve(ease, -std::numeric_limits<float>::infinity()), EaseCurve(ease, 0.0f));
        EXPECT_EQ(EaseCurve(ease, std::numeric_limits<float>::infinity()), EaseCurve(ease, 1.0f));
    }
}

// Catches a piecewise curve whose pieces do not meet (a wrong breakpoint or offset).
// On this grid the steepest honest step is the circular curves' vertical end,
// sqrt(2 / kSteps) = 0.014.
TEST(EaseCurve, EveryCurveIsContinuous) {
    constexpr int kSteps = 10000;
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease ease = EaseAt(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        float previous = EaseCurve(ease, 0.0f);
        for (int step = 1; step <= kSteps; ++step) {
            // Computed from the integer step, so no rounding error builds up and the last step is
            // exactly 1.
            const float t = static_cast<float>(step) / kSteps;
            const float value = EaseCurve(ease, t);
            // The limit lies just above the steepest honest step. The assertion ends the test at
            // the first jump, which avoids a long run of failures from one broken curve.
            ASSERT_LT(std::fabs(value - previous), 0.02f) << "at t = " << t;
            previous = value;
        }
    }
}

// Out is In mirrored, Out(t) = 1 - In(1 - t), and InOut is point-symmetric about
// (0.5, 0.5). Holds for every family with these formulas, so a wrong sign or
// constant in one variant shows up against the other.
TEST(EaseCurve, VariantsOfAFamilyMirrorEachOther) {
    // Starts after Linear, which has no variants, and takes three values at a time. A curve added
    // to the enumeration outside this In, Out, InOut pattern would make the loop compare unrelated
    // curves.
    for (int in = static_cast<int>(Ease::QuadraticIn); in < kEaseCount; in += 3) {
        const Ease easeIn = EaseAt(in), easeOut = EaseAt(in + 1), easeInOut = EaseAt(in + 2);
        SCOPED_TRACE(std::string(EaseName(easeIn)));
        // Multiples of 1/64 and their distance from 1 are exact in floats, so a difference comes
        // from the curves and not from t. The ends are left out, being checked exactly elsewhere.
        for (int k = 1; k < 64; ++k) {
            const float t = k / 64.0f;
            EXPECT_NEAR(EaseCurve(easeOut, t), 1.0f - EaseCurve(easeIn, 1.0f - t), 1e-5f) << "t = " << t;
            EXPECT_NEAR(EaseCurve(easeInOut, t), 1.0f - EaseCurve(easeInOut, 1.0f - t), 1e-5f) << "t = " << t;
        }
    }
}

// Guards against errors that the mirror test cannot see, such as a wrong power used alike in the
// three variants of a family.
TEST(EaseCurve, ValuesMatchHandComputedPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Most InOut values follow from the In curve at double time, halved: QuadraticInOut at 0.25 is
    // 0.5 * 0.5 / 2 = 0.125, and at 0.75 its mirror, 0.875. BackInOut is different: at 0.25 it
    // gives -0.0997, not half of BackIn's -0.0877, because it uses a larger overshoot. BounceIn at
    // 0.5 is 1 - BounceOut(0.5) = 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::QuadraticIn, 0.5f, 0.25f},
        {Ease::QuadraticOut, 0.5f, 0.75f},
        {Ease::QuadraticInOut, 0.25f, 0.125f},
        {Ease::QuadraticInOut, 0.75f, 0.875f},
        {Ease::CubicIn, 0.5f, 0.125f},
        {Ease::CubicOut, 0.5f, 0.875f},
        {Ease::CubicInOut, 0.25f, 0.0625f},
        {Ease::CubicInOut, 0.75f, 0.9375f},
        {Ease::QuarticIn, 0.5f, 0.0625f},
        {Ease::QuarticOut, 0.5f, 0.9375f},
        {Ease::QuarticInOut, 0.25f, 0.03125f},
        {Ease::QuarticInOut, 0.75f, 0.96875f},
        {Ease::QuinticIn, 0.5f, 0.03125f},
        {Ease::QuinticOut, 0.5f, 0.96875f},
        {Ease::QuinticInOut, 0.25f, 0.015625f},
        {Ease::QuinticInOut, 0.75f, 0.984375f},
        {Ease::SinusoidalIn, 0.5f, 0.29289322f},   // 1 - cos(pi/4)
        {Ease::SinusoidalOut, 0.5f, 0.70710678f},  // sin(pi/4)
        {Ease::SinusoidalInOut, 0.25f, 0.14644661f},
        {Ease::ExponentialIn, 0.5f, 0.03125f},   // 1024^-0.5
        {Ease::ExponentialOut, 0.5f, 0.96875f},  // 1 - 2^-5
        {Ease::ExponentialInOut, 0.25f, 0.015625f},
        {Ease::ExponentialInOut, 0.5f, 0.5f},
        {Ease::CircularIn, 0.5f, 0.13397460f},  // 1 - sqrt(0.75)
        {Ease::CircularOut, 0.5f, 0.86602540f},
        {Ease::CircularInOut, 0.25f, 0.06698730f},
        {Ease::CircularInOut, 0.75f, 0.93301270f},
        // Elastic, period 0.4 and phase 0.1: the wave's peaks fall on these times.
        {Ease::ElasticIn, 0.8f, -0.25f},
        {Ease::ElasticOut, 0.1f, 1.0f},
        {Ease::ElasticOut, 0.2f, 1.25f},
        {Ease::ElasticInOut, 0.3f, 0.03125f},
        {Ease::ElasticInOut, 0.7f, 0.96875f},
        // One point on each of the four arcs.
        {Ease::BounceOut, 0.2f, 0.3025f},
        {Ease::BounceOut, 0.6f, 0.7725f},
        {Ease::BounceOut, 0.8f, 0.94f},
        {Ease::BounceOut, 0.95f, 0.98453125f},
        {Ease::BounceIn, 0.5f, 0.234375f},
        {Ease::BounceInOut, 0.25f, 0.1171875f},
        {Ease::BounceInOut, 0.75f, 0.8828125f},
        {Ease::BackIn, 0.5f, -0.0876975f},
        {Ease::BackOut, 0.5f, 1.0876975f},
        {Ease::BackInOut, 0.25f, -0.0996818f},
        {Ease::BackInOut, 0.75f, 1.0996818f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseCurve(c.ease, c.t), c.expected, 2e-6f) << EaseName(c.ease) << " at " << c.t;
    }
}

// The exponential and elastic curves are pinned only at their exact ends; just
// inside, the raw formula applies (1024^-1 is left over for ExponentialIn).
TEST(EaseCurve, ExponentialEndsArePinnedOnlyAtTheEnds) {
    EXPECT_EQ(EaseCurve(Ease::ExponentialIn, 0.0f), 0.0f);
    // Just after 0 the curve is already near 0.00098, a small jump from the pinned 0 that stays
    // well under the 0.02 limit of the continuity test.
    EXPECT_NEAR(EaseCurve(Ease::ExponentialIn, 1e-4f), 1.0f / 1024.0f, 1e-6f);
    EXPECT_EQ(EaseCurve(Ease::ExponentialOut, 1.0f), 1.0f);
    EXPECT_NEAR(EaseCurve(Ease::ExponentialOut, 0.999f), 1.0f - std::pow(2.0f, -9.99f), 1e-6f);
    EXPECT_EQ(EaseCurve(Ease::ElasticIn, 0.0f), 0.0f);
    EXPECT_EQ(EaseCurve(Ease::ElasticOut, 0.0f), 0.0f);
    EXPECT_EQ(EaseCurve(Ease::ElasticInOut, 1.0f), 1.0f);
}

// An unknown value still gives a usable curve: time is clamped and returned, so 1.5 becomes 1. Its
// name is empty, and EaseFromName refuses an empty name.
TEST(EaseCurve, ValueOutsideTheEnumerationIsLinear) {
    EXPECT_EQ(EaseCurve(EaseAt(kEaseCount), 0.3f), 0.3f);
    EXPECT_EQ(EaseCurve(EaseAt(-1), 1.5f), 1.0f);
    EXPECT_EQ(EaseName(EaseAt(kEaseCount)), "");
    EXPECT_EQ(EaseName(EaseAt(-1)), "");
}

TEST(Evaluate, EveryCurveGivesFromAndToExactlyAtItsEnds) {
    // Pairs whose difference does not round-trip in floats.
    const std::pair<float, float> ends[] = {{0.1f, 0.7f}, {-3.3f, 1e-3f}, {1e7f, 0.3f}, {0.2f, 0.2f}, {359.9f, -0.1f}};
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease ease = EaseAt(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        for (const auto& [from, to] : ends) {
            EXPECT_EQ(Evaluate(ease, from, to, 0.0f), from);
            // Computing from + (to - from) would miss here. For 1e7 and 0.3 the difference rounds
            // to -1e7 in floats, and adding it back gives 0 instead of 0.3.
            EXPECT_EQ(Evaluate(ease, from, to, 1.0f), to);
            EXPECT_EQ(Evaluate(ease, from, to, 5.0f), to);
        }
    }
}

// The curve's value scales the signed distance: 2 + 4 * 0.25 = 3, and downwards 10 - 10 * 0.25 =
// 7.5.
TEST(Evaluate, ScalesTheCurveBetweenFromAndTo) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::QuadraticIn, 2.0f, 6.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::QuadraticIn, 10.0f, 0.0f, 0.5f), 7.5f);  // from > to
    // Only time is clamped, not the result: BackOut overshoots to about -1.175, past the target of
    // -1.
    EXPECT_FLOAT_EQ(Evaluate(Ease::BackOut, 1.0f, -1.0f, 0.5f), 1.0f - 2.0f * 1.0876975f);
    EXPECT_EQ(Evaluate(Ease::ElasticOut, 3.0f, -5.0f, 7.0f), -5.0f);
    EXPECT_EQ(Evaluate(Ease::BounceIn, 3.0f, -5.0f, -7.0f), 3.0f);
}

// The long scheme uses the enumeration's own names, as in ExponentialOut; the short one is of the
// form easeInQuad. EaseName returns the long form, while EaseFromName accepts both.
TEST(EaseNames, BothNamingSchemesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease ease = EaseAt(i);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << i;
    }
    EXPECT_EQ(EaseName(Ease::ExponentialOut), "ExponentialOut");
    EXPECT_EQ(EaseFromName("linear"), Ease::Linear);

    // The enumeration lists the families out of their usual order (quartic and
    // quintic before cubic), which is where a short-name table goes wrong.
    struct Family {
        const char* shortName;
        Ease in;
    };
    const Family families[] = {
        {"Quad", Ease::QuadraticIn}, {"Cubic", Ease::CubicIn},     {"Quart", Ease::QuarticIn},
        {"Quint", Ease::QuinticIn},  {"Sine", Ease::SinusoidalIn}, {"Expo", Ease::ExponentialIn},
        {"Circ", Ease::CircularIn},  {"Elastic", Ease::ElasticIn}, {"Bounce", Ease::BounceIn},
        {"Back", Ease::BackIn},
    };
    for (const Family& f : families) {
        // The other two variants are found by position after In, so this loop also depends on the
        // enumeration's order.
        const int in = static_cast<int>(f.in);
        EXPECT_EQ(EaseFromName(std::string("easeIn") + f.shortName), EaseAt(in)) << f.shortName;
        EXPECT_EQ(EaseFromName(std::string("easeOut") + f.shortName), EaseAt(in + 1)) << f.shortName;
        EXPECT_EQ(EaseFromName(std::string("easeInOut") + f.shortName), EaseAt(in + 2)) << f.shortName;
    }
}

// Names must match exactly, including case and spaces. Mixed forms such as easeInQuadratic, a
// short prefix with a long family name, are refused as well.
TEST(EaseNames, UnknownOrWrongCaseNamesAreRejected) {
    for (const char* name : {"", "Linear ", "LINEAR", "easeinquad", "EaseInQuad", "quadraticIn", "easeInQuadratic",
                             "easeOutInBack", "spring"}) {
        EXPECT_EQ(EaseFromName(name), std::nullopt) << '"' << name << '"';
    }
}

// Without keys the value is 0. A single key holds its value at any time, and its tangents of 3 do
// not tilt the curve to either side.
TEST(AnimationCurve, EmptyAndSingleKeyCurvesAreConstant) {
    const AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    const AnimationCurve single({{2.0f, 7.0f, 3.0f, 3.0f}});
    for (float time : {-10.0f, 2.0f, 10.0f}) EXPECT_EQ(single.Evaluate(time), 7.0f) << time;
}

// Non-unit spans and values, so a segment that forgets to scale its tangents by
// its length does not pass by accident.
TEST(AnimationCurve, LinearIsAStraightLineAndClampsOutside) {
    // The arguments are start time, start value, end time and end value, so the slope is (6 - 2) /
    // (3 - 1) = 2.
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    for (float time : {1.0f, 1.5f, 2.0f, 2.75f, 3.0f}) {
        EXPECT_NEAR(line.Evaluate(time), 2.0f + 2.0f * (time - 1.0f), 1e-5f) << time;
    }
    EXPECT_EQ(line.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(line.Evaluate(5.0f), 6.0f);
    // NaN compares false with any key time, so the result depends on how the range checks are
    // written; it has to be the first key's value and not NaN.
    EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

// Here s is time / 2. At 0.5, s = 0.25 and 3 * 0.0625 - 2 * 0.015625 = 0.15625.
TEST(AnimationCurve, EaseInOutStartsAndEndsFlat) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 10.0f, 2.0f, 20.0f);
    // Zero tangents: the smoothstep 3s^2 - 2s^3 between the two values.
    EXPECT_NEAR(curve.Evaluate(0.5f), 10.0f + 10.0f * 0.15625f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 15.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 10.0f + 10.0f * 0.84375f, 1e-5f);
    // A straight line would already be at 10.05 here, so the tight tolerance shows that the curve
    // starts flat.
    EXPECT_NEAR(curve.Evaluate(0.01f), 10.0f, 0.001f);
    EXPECT_NEAR(curve.Evaluate(1.99f), 20.0f, 0.001f);
}

TEST(AnimationCurve, KeysAreSortedAndEachSegmentUsesItsOwnTangents) {
    // An overshooting hump built from tangents: up steeply from the first key and
    // arriving flat at the middle one.
    AnimationCurve curve({{2.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // The keys were passed in the order 2, 0, 1, and the constructor has to sort them. The size is
    // asserted first because the lines below index into the list.
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);
    // s = 0.5 on [0, 1]: h00 = 0.5, h10 = 0.125, h01 = 0.5 -> 0.125 * 4 + 0.5 * 1.
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);
    // The second segment has flat tangents at both ends, so its middle is the plain average of 1
    // and 0. The first key's slope of 4 must not reach it.
    EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f, 1e-6f);

    // AddKey returns the index at which the key lands in time order: 3 at the end, then 0 at the
    // front, which shifts the others up by one.
    EXPECT_EQ(curve.AddKey({3.0f, 5.0f}), 3u);
    EXPECT_EQ(curve.AddKey({-1.0f, 5.0f}), 0u);
    EXPECT_EQ(curve.Evaluate(-2.0f), 5.0f);
    // The added key was given no tangents and they count as zero, so halfway between 0 and 5 the
    // curve is at 2.5.
    EXPECT_NEAR(curve.Evaluate(2.5f), 2.5f, 1e-6f);
}

}  // namespace
}  // namespace engine
