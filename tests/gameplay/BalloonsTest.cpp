// The end scene's balloons: each released tap opens the finger's collider for a short window
// where it was let go.
#include "GamePlayTestSupport.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "gameplay/BalloonsPopUp.h"

namespace gptest {
namespace {

struct BalloonsTest : ::testing::Test {
    engine::Harness h;
    engine::Collider2D* finger = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.LoadScene("EndSession"));
        h.Frames(2);
        finger = h.Get<engine::Collider2D>("Canvas/Screen/Finger");
        ASSERT_NE(finger, nullptr);
        ASSERT_FALSE(finger->enabled());
    }
    // The game time the finger's collider goes off, from now.
    double OpenFor() {
        const double from = engine::Time::time();
        h.RunUntil([&] { return !finger->enabled(); }, 1);
        return engine::Time::time() - from;
    }
};

TEST_F(BalloonsTest, ATapOpensTheFingerWhereItWasLetGoAndAQuickSecondTapGetsAllOfItsWindow) {
    // Held, nothing; let go, the collider is there for a quarter of a second.
    const engine::Vec2 at{150, 400};
    h.Press(at);
    h.Frames(20);
    EXPECT_FALSE(finger->enabled()) << "a held press does nothing";
    h.Release();
    ASSERT_TRUE(finger->enabled());
    const engine::Vec2 seen = engine::ScreenPointOf(*finger->object());
    EXPECT_NEAR(seen.x, at.x, 1);
    EXPECT_NEAR(seen.y, at.y, 1);
    EXPECT_NEAR(OpenFor(), BalloonsPopUp::CLICK_WINDOW - kFrame, 1.5 * kFrame);

    // A second tap 0.1 s after the first: its own full window, at its own place.
    h.Tap(engine::Vec2{100, 300});
    h.RunSeconds(0.1);
    const engine::Vec2 second{320, 500};
    h.Tap(second);
    EXPECT_TRUE(finger->enabled());
    EXPECT_NEAR(engine::ScreenPointOf(*finger->object()).x, second.x, 1);
    EXPECT_NEAR(OpenFor(), BalloonsPopUp::CLICK_WINDOW - kFrame, 1.5 * kFrame);
}

TEST_F(BalloonsTest, EachPopWritesOneLogLine) {
    auto* balloons = h.Get<engine::ParticleSystem>("Canvas/Screen/Balloons");
    ASSERT_NE(balloons, nullptr);
    int hits = 0;
    auto counting = balloons->onParticleCollision.Subscribe([&](const engine::ParticleCollisionEvent&) { ++hits; });
    const int before = CountLog("OnParticleCollision");
    // Taps across the middle of the screen while the balloons rise through it.
    for (int round = 0; round < 40 && hits < 3; ++round)
        for (float x = 40; x < 472; x += 80) {
            h.Tap(engine::Vec2{x, 300.f + float(round % 5) * 100});
            h.Frames(4);
        }
    ASSERT_GT(hits, 0);
    EXPECT_EQ(CountLog("OnParticleCollision") - before, hits);
}

}  // namespace
}  // namespace gptest
