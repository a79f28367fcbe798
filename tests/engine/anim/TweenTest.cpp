/*
 * Starts tweens on objects in a loaded test scene, steps frames through the harness, and compares
 * transforms, colours and completion calls with values worked out by hand. Completion is observed
 * through a lambda or through an operation name delivered to a component on the tweened object.
 * Wiggle builds a chain by starting the next tween from the previous one's lambda.
 */
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

class Receiver : public Component {
    ENGINE_COMPONENT(Receiver)
public:
    int calls = 0;
    // The && counts a call only when the operation matches; the incremented count is non-zero, so
    // a match also returns true.
    bool HandleMessage(std::string_view op) override { return op == "Arrived" && ++calls; }
};
ENGINE_REGISTER_COMPONENT(Receiver);

struct TweenTest : ::testing::Test {
    Harness h;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
    }
};

TEST_F(TweenTest, DefaultsAreOneSecondExponentialOutInWorldSpace) {
    Object* parent = Object::Create("Parent");
    parent->transform.SetPosition({100, 0, 0});
    Object* o = Object::Create("o", parent);
    bool done = false;
    TweenOptions opt;
    opt.onComplete = [&] { done = true; };
    Tweens::MoveTo(o, {200, 0, 0}, opt);
    h.Frames(1);  // the tween starts moving in the frame after the call
    h.RunSeconds(0.5);
    // Exponential out leaves 2^(-10t) of the way to go: at t = 0.5 that is 1/32 of 100 units, so x
    // is about 196.9.
    EXPECT_NEAR(o->transform.position().x, 100 + 100 * (1 - std::pow(2.f, -5.f)), 0.5f);
    EXPECT_FALSE(done);
    h.RunSeconds(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(o->transform.position().x, 200.f);
    EXPECT_EQ(o->transform.localPosition().x, 100.f);
}

TEST_F(TweenTest, LocalMovesDelaysSpeedsAndNamedCompletions) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Receiver>();
    TweenOptions opt;
    opt.isLocal = true;
    opt.delay = 0.5f;
    opt.speed = 100;  // 50 units: half a second after the delay
    opt.ease = Ease::Linear;
    opt.onCompleteOperation = "Arrived";
    Tweens::MoveXTo(o, 50, opt);
    h.Frames(1);
    h.RunSeconds(0.45);
    EXPECT_EQ(o->transform.localPosition().x, 0.f);
    h.RunSeconds(0.3);
    // 0.75 s have run since the first frame: 0.5 s of delay, then 0.25 s at 100 units per second.
    EXPECT_NEAR(o->transform.localPosition().x, 25, 2);
    EXPECT_TRUE(Tweens::IsTweening(o));
    h.RunSeconds(0.3);
    EXPECT_EQ(r->calls, 1);
    EXPECT_FALSE(Tweens::IsTweening(o));
}

TEST_F(TweenTest, ATweenDiesWithItsObjectAndColourReachesItsTarget) {
    Object* o = Object::Create("o");
    o->transform.isRect = true;
    auto* img = o->AddComponent<Image>();
    TweenOptions opt;
    opt.time = 0.2f;
    Tweens::ColorTo(o, {1, 0, 0, 0.5f}, opt);
    h.RunSeconds(0.5);
    EXPECT_EQ(img->color, (Color{1, 0, 0, 0.5f}));
    bool called = false;
    TweenOptions later;
    later.onComplete = [&] { called = true; };
    Tweens::ScaleTo(o, {2, 2, 2}, later);
    // Destroyed before the tween has had a frame, then stepped past the default one second, so a
    // surviving tween would have had time to call back.
    Object::Destroy(o);
    h.RunSeconds(1.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(Tweens::runningCount(), 0);
}

}  // namespace

namespace {

// The head wiggle's shape: six 0.1 s rotations, each started from the previous one's completion.
void Wiggle(Object* o, int step, std::vector<int64_t>& ends) {
    if (step >= 6) return;
    static const int kSequence[6] = {-1, 1, 0, -1, 1, 0};
    TweenOptions opt = TweenOptions::Over(0.1f, Ease::Linear);
    // The vector behind ends must outlive the whole chain; o and step are copied because this call
    // returns before the tween completes.
    opt.onComplete = [o, step, &ends] {
        ends.push_back(Time::frameCount());
        Wiggle(o, step + 1, ends);
    };
    Tweens::RotateTo(o, 4.f * float(kSequence[step]), opt);
}

TEST_F(TweenTest, AChainStartedFromCompletionsTakesTheSumOfItsSteps) {
    // Frame steps of 1/60 s, and of 0.9 / 60 s (slowed), which no step length divides.
    for (const float scale : {1.0f, 0.9f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        Time::SetTimeScale(scale);
        Object* o = Object::Create("Head");
        std::vector<int64_t> ends;
        const int64_t start = Time::frameCount();
        Wiggle(o, 0, ends);
        h.RunSeconds(1.0);
        ASSERT_EQ(ends.size(), 6u);
        const double step = scale / 60.0;
        // Slowed frames last 0.015 s, so the ends fall on frames 7, 14, 20, 27, 34 and 40.
        // Rounding each step up by itself would give 7 * 6 = 42. The 1e-3 keeps rounding error
        // from lifting an exact 20 to 21.
        for (size_t i = 0; i < ends.size(); ++i)
            EXPECT_EQ(ends[i] - start, int64_t(std::ceil(0.1 * double(i + 1) / step - 1e-3)))
                << "step " << i << " ends on the first frame at or past " << 0.1 * double(i + 1) << " s";
        EXPECT_FLOAT_EQ(o->transform.localRotation, 0);
    }
    Time::SetTimeScale(1);
}

}  // namespace
