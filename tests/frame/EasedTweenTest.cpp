/*
 * Drives tweens frame by frame through the harness and checks their values, completion timing,
 * pooling and repeats, and the handle that owns one tween at a time. A tween is taken from
 * Tween::Get, started with Play and returned to a shared pool when it ends or is stopped, so the
 * same object can later serve another caller. Most checks record values through a callback, run
 * past the expected end and then look at what arrived. Several tests rely on that reuse, comparing
 * tween addresses to prove it.
 */
#include "frame/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "../TestScenes.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "frame/TweenManager.h"
#include "frame/UniqueRoutine.h"

using namespace engine;
using namespace MeboCore;

namespace {

struct EasedTween : ::testing::Test {
    Harness h;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
    }
    // The time scale is global and one test sets it to 0, so it is put back even when that test
    // fails.
    void TearDown() override { Time::SetTimeScale(1); }
    static TweenSettings Over(float seconds, EasingTypes easing = EasingTypes::Linear,
                              TweenRepeat repeat = TweenRepeat::Once) {
        TweenSettings s;
        s.animationLength = seconds;
        s.easing = easing;
        s.animationRepeat = repeat;
        return s;
    }
};

TEST_F(EasedTween, ASecondsTweenEndsExactlyOnItsTargetAndCompletesTheFrameAfter) {
    std::vector<float> values;
    std::vector<int64_t> valueFrames;
    int64_t completedAt = -1;
    Tween::Get([&](float v) { values.push_back(v), valueFrames.push_back(Time::frameCount()); }, 0.f, 10.f,
               Over(1, EasingTypes::QuadraticOut), [&] { completedAt = Time::frameCount(); })
        ->Play();
    ASSERT_EQ(values.size(), 1u) << "the start comes at once";
    EXPECT_EQ(values[0], 0.f);
    // Running half a second past the end lets any surplus step show up in the count: 1 value from
    // Play plus 60 frames makes 61.
    h.RunSeconds(1.5);
    ASSERT_EQ(values.size(), 61u) << "then one step a frame for a second at 60 a second";
    EXPECT_EQ(valueFrames.back() - valueFrames.front(), 60);
    EXPECT_EQ(values.back(), 10.f) << "exactly the target";
    // Quadratic ease-out at half time gives 1 - 0.5 * 0.5 = 0.75, so index 30 of the 60 steps
    // holds 7.5.
    EXPECT_NEAR(values[30], 10 * (1 - 0.25f), 1e-4f) << "eased: three quarters of the way at half time";
    for (size_t i = 1; i < values.size(); ++i) ASSERT_GT(values[i], values[i - 1]);
    EXPECT_EQ(completedAt, valueFrames.back() + 1);

    // No length at all still lands on the target.
    float last = -1;
    bool done = false;
    // With zero length the target is already delivered inside Play, while the completion still
    // waits for the next frame.
    Tween::Get([&](float v) { last = v; }, 3.f, 7.f, Over(0), [&] { done = true; })->Play();
    EXPECT_EQ(last, 7.f);
    h.Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(EasedTween, EndedAndStoppedTweensGoBackToThePoolAndAreHandedOutAgain) {
    const size_t before = Tween::pooledCount();
    Tween::Ptr a = Tween::Get([](float) {}, 0.f, 1.f, Over(0.1f));
    // The address identifies the tween across reuses, and its use number, compared later, shows
    // that it was handed out anew.
    Tween* const first = a.get();
    const uint64_t firstUse = a->use();
    a->Play();
    h.RunSeconds(0.3);
    EXPECT_TRUE(a->pooled);
    // Many tweens one after another need no more tweens than one.
    for (int i = 0; i < 20; ++i) {
        // This tween moves a Vec2 where the first moved a float, so the pool hands out the same
        // object whatever the value type.
        Tween::Ptr t = Tween::Get(
            [](Vec2) {}, Vec2{0, 0}, Vec2{1, 1}, Over(0.05f));
        EXPECT_EQ(t.get(), first) << "the released tween is reused, round " << i;
        t->Play();
        h.RunSeconds(0.1);
    }
    EXPECT_GT(first->use(), firstUse);
    EXPECT_LE(Tween::pooledCount(), before + 1);

    // A stopped tween goes back without its completion; stopping again does nothing.
    bool completed = false;
    Tween::Ptr s = Tween::Get([](float) {}, 0.f, 1.f, Over(1), [&] { completed = true; });
    s->Play();
    h.Frames(3);
    s->StopAndRelease();
    // Counted between the two stops, so a second release would raise the number.
    const size_t pooled = Tween::pooledCount();
    s->StopAndRelease();
    EXPECT_EQ(Tween::pooledCount(), pooled) << "released once";
    // The tween had a length of 1 s, so this runs past the point where it would have completed.
    h.RunSeconds(1.5);
    EXPECT_FALSE(completed);

    // A delay waits its length and calls nothing.
    Tween::Ptr d = Tween::GetDelay(Over(0.5f));
    d->Play();
    h.RunSeconds(0.4);
    EXPECT_TRUE(d->Running());
    h.RunSeconds(0.2);
    EXPECT_FALSE(d->Running());
    EXPECT_TRUE(d->pooled);
}

TEST_F(EasedTween, RepeatingTweensPingPongOrLoopUntilStopped) {
    // Both kinds stand at 0.5 at these times, so the value alone cannot tell them apart. At 1.5 s
    // a ping-pong is falling from 1 and a loop is climbing from 0; at 2.5 s both climb.
    const struct {
        TweenRepeat repeat;
        float atOneAndAHalf, atTwoAndAHalf;
    } cases[] = {{TweenRepeat::PingPong, 0.5f, 0.5f}, {TweenRepeat::Loop, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.repeat));
        std::vector<float> values;
        int completions = 0;
        Tween::Ptr t = Tween::Get([&](float v) { values.push_back(v); }, 0.f, 1.f, Over(1, EasingTypes::Linear, c.repeat),
                                  [&] { ++completions; });
        t->Play();
        h.RunSeconds(1.5);
        EXPECT_EQ(completions, 1);
        // At 60 frames a second a linear step is about 0.017, so 0.03 allows for less than two
        // frames of difference.
        EXPECT_NEAR(values.back(), c.atOneAndAHalf, 0.03f);
        const bool rising = values.back() > values[values.size() - 2];
        EXPECT_EQ(rising, c.repeat == TweenRepeat::Loop) << "a ping-pong comes back, a loop starts over";
        h.RunSeconds(1.0);
        EXPECT_EQ(completions, 2);
        EXPECT_NEAR(values.back(), c.atTwoAndAHalf, 0.03f);
        EXPECT_TRUE(values.back() > values[values.size() - 2]) << "rising again";
        t->StopAndRelease();
        // Counting callbacks rather than comparing the last value also catches a tween that keeps
        // reporting the same number.
        const size_t count = values.size();
        h.RunSeconds(1);
        EXPECT_EQ(values.size(), count);
    }
}

TEST_F(EasedTween, AnUnscaledTweenRunsThroughAPausedGameClock) {
    float scaled = 0, unscaled = 0;
    TweenSettings real = Over(0.5f);
    real.unscaledTime = true;
    Time::SetTimeScale(0);
    Tween::Get([&](float v) { scaled = v; }, 0.f, 1.f, Over(0.5f))->Play();
    Tween::Get([&](float v) { unscaled = v; }, 0.f, 1.f, real)->Play();
    // Frames still advance while the game clock stands at 0, which is what carries the unscaled
    // tween to its end.
    h.RunSeconds(1);
    EXPECT_EQ(scaled, 0.f) << "the game clock is paused";
    EXPECT_EQ(unscaled, 1.f);
}

TEST_F(EasedTween, AUniqueRoutineRunsOneTweenAtATime) {
    UniqueRoutine handle;
    std::vector<std::string> heard;
    float a = 0, b = 0;
    handle.ReplaceOrStartTween(Tween::Get([&](float v) { a = v; }, 0.f, 1.f, Over(1), [&] { heard.push_back("a"); }));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(handle.callingScript.get(), TweenManager::instance());
    h.RunSeconds(0.5);
    const float aStopped = a;
    handle.ReplaceOrStartTween(Tween::Get([&](float v) { b = v; }, 0.f, 1.f, Over(0.5f), [&] { heard.push_back("b"); }));
    // Long enough for both: b needs 0.5 s, and a, already halfway, would have reached 1 and
    // completed had it kept running.
    h.RunSeconds(1);
    EXPECT_EQ(a, aStopped) << "the replaced tween stopped";
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(heard, std::vector<std::string>{"b"}) << "only the one that ran to its end completes";
    EXPECT_FALSE(handle.IsRunning()) << "forgotten once complete";
    EXPECT_EQ(handle.currentTween, nullptr);

    // A completion that starts the next tween in the same handle keeps it.
    float c = 0;
    // The replacement happens inside the completion of the tween the handle still holds, so
    // clearing the handle afterwards must not drop the new one.
    handle.ReplaceOrStartTween(Tween::Get([](float) {}, 0.f, 1.f, Over(0.2f), [&] {
        handle.ReplaceOrStartTween(Tween::Get([&](float v) { c = v; }, 0.f, 1.f, Over(0.5f)));
    }));
    // The first tween ends near 0.2 s, so at 0.4 s the chained one is about 0.2 s into its 0.5 s.
    h.RunSeconds(0.4);
    EXPECT_TRUE(handle.IsRunning()) << "the chained tween is the handle's now";
    h.RunSeconds(0.5);
    EXPECT_EQ(c, 1.f);

    // A tween stopped elsewhere and handed out again is not the handle's to stop.
    Tween::Ptr mine = Tween::Get([](float) {}, 0.f, 1.f, Over(1));
    handle.ReplaceOrStartTween(mine);
    mine->StopAndRelease();
    float other = 0;
    Tween::Ptr reused = Tween::Get([&](float v) { other = v; }, 0.f, 1.f, Over(0.5f));
    ASSERT_EQ(reused.get(), mine.get()) << "the pool hands the same tween out";
    reused->Play();
    // The handle was last given the earlier use, so this call must leave the running tween alone
    // and let other reach 1.
    handle.StopRoutine();
    h.RunSeconds(1);
    EXPECT_EQ(other, 1.f) << "the new owner's tween ran on";
}

TEST_F(EasedTween, AHandleThatGoesStopsItsTween) {
    float v = 0;
    {
        UniqueRoutine handle;
        handle.ReplaceOrStartTween(Tween::Get([&](float x) { v = x; }, 0.f, 1.f, Over(1)));
        h.Frames(2);
    }
    const float left = v;
    h.RunSeconds(1.5);
    EXPECT_EQ(v, left);
}

}  // namespace
