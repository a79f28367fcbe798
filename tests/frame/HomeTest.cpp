/*
 * Runs the real Home scene in the harness and checks how it is entered and left, how its layout
 * fits different windows, and when its overlay comes and goes. The slide tests listen to or poll
 * ScreenLoader while a move is under way. The layout test turns objects into window-pixel
 * rectangles with OnScreen and compares them through Overlap and Inside. Home's overlay is created
 * apart from the scene's own screen, so tests wait for it before they look it up.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "frame/Utils.h"
#include "frame/HomeLayout.h"
#include "frame/ScreenLoader.h"
#include "../TestScenes.h"

using namespace MeboCore;

namespace {

// Reads the name afresh at each call, so it can be polled while scenes change. A scene must be
// active.
std::string Active() { return engine::SceneManager::GetActiveScene()->name; }

TEST(Home, PlaySlidesToTheThemeSelectionAndBackComesHome) {
    engine::Harness h;
    ASSERT_TRUE(h.LoadScene("Home"));
    h.Frames(2);
    float enteredAt = 0;
    // The listener runs for both moves and overwrites enteredAt. If the way back raised no start
    // event, the positive value of the first move would remain and the last check would fail.
    auto watch = ScreenLoader::OnStartLoadingScreenCallback.Subscribe([&](engine::Object*) {
        enteredAt = engine::SceneManager::GetActiveScene()->Find("Canvas/Screen")->transform.localPosition().x;
    });
    ASSERT_TRUE(h.Tap("Canvas/Screen/PlayButton"));
    ASSERT_TRUE(h.RunUntil([] { return !ScreenLoader::IsLoadingScreen && Active() == "Select"; }, 3));
    EXPECT_GT(enteredAt, 0.f) << "the selection comes in from the right";
    h.RunSeconds(1.2);  // the row's entry glide, which takes no touches, is over
    ASSERT_TRUE(h.Tap("Canvas/Screen/BackButton"));
    ASSERT_TRUE(h.RunUntil([] { return !ScreenLoader::IsLoadingScreen && Active() == "Home"; }, 3));
    EXPECT_LT(enteredAt, 0.f) << "home comes back from the left";
}

// An object's rectangle on screen, in window pixels.
engine::Rect OnScreen(const engine::Object& o) {
    // Takes the smallest and largest coordinates of the four converted corners, so their order
    // does not matter. The object must sit under a Canvas, since the conversion goes through it.
    engine::Vec3 c[4];
    o.transform.GetWorldCorners(c);
    const engine::Canvas* canvas = o.GetComponentInParent<engine::Canvas>();
    // The extremes start inverted, so the first corner replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& corner : c) {
        const engine::Vec2 p = canvas->WorldToScreen(corner.xy());
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
// Strict comparisons: rectangles that merely share an edge do not overlap, such as one ending at x
// = 10 and one starting there.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Edges count as inside, so a rectangle that fills the window exactly passes.
bool Inside(const engine::Rect& r, float w, float h) { return r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h; }

// On every shape the rate-us star keeps off the kitchen's wall clock, the title and the play
// button keep apart, and on wide landscapes both grow into the room the wide wall gives.
TEST(Home, TheLayoutFitsEachScreenShape) {
    for (auto [w, hgt] : {std::pair{472, 1024}, {768, 1024}, {1024, 768}, {1600, 1000}, {1920, 1080}, {2048, 945},
                          {2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        engine::Harness::Options size;
        size.width = w, size.height = hgt;
        engine::Harness h(size);
        ASSERT_TRUE(h.LoadScene("Home"));
        // The overlay appears some time after the scene has loaded, and the star belongs to it.
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("HomeOverlay/TopRight") != nullptr; }, 2));
        h.Frames(2);
        const engine::Rect title = OnScreen(*h.Find("Canvas/Screen/Title"));
        const engine::Rect play = OnScreen(*h.Find("Canvas/Screen/PlayButton"));
        const engine::Rect star = OnScreen(*h.Find("HomeOverlay/TopRight"));
        const engine::Rect kitchen = OnScreen(*h.Find("Canvas/Screen/Background"));
        // The clock is drawn at (1924, 640), radius 82, in the 2048-pixel kitchen picture.
        const float r = kitchen.width * 82 / 2048;
        // The square around the clock's circle, which is slightly stricter than the circle. With a
        // kitchen 1024 pixels wide the radius is 41 and the centre lies 962 from its left edge, so
        // the square spans 921 to 1003.
        const engine::Rect clock{kitchen.x + kitchen.width * 1924 / 2048 - r, kitchen.y + kitchen.height * 640 / 2048 - r,
                                 2 * r, 2 * r};
        for (const auto& [name, rect] : {std::pair{"title", title}, {"play", play}, {"star", star}})
            EXPECT_TRUE(Inside(rect, float(w), float(hgt))) << name;
        EXPECT_FALSE(Overlap(star, clock));
        EXPECT_FALSE(Overlap(star, title));
        EXPECT_FALSE(Overlap(title, play));
        // The play button is 360 of the 2048 units of the screen's height where the design
        // shape holds; wide landscapes give it and the title at least a quarter more.
        const float share = play.height / float(hgt) / (360.f / 2048.f);
        const float titleShare = title.height / float(hgt) / (440.f / 2048.f);
        // 1024x768 is landscape but not wide, so it belongs with the portrait shapes in the other
        // branch.
        if (Utils::IsLandscape() && Utils::IsWideScreen()) {
            EXPECT_GE(share, 1.25f);
            EXPECT_GE(titleShare, 1.25f);
        } else {
            EXPECT_NEAR(share, 1, 0.02);
            EXPECT_NEAR(titleShare, 1, 0.02);
        }
    }
}

TEST(Home, TheOverlayAppearsOnlyOnceTheSlideHasEnded) {
    engine::Harness h;
    ASSERT_TRUE(h.LoadScene("Select"));
    h.Frames(2);
    ScreenLoader::instance->MoveToScene("Home", ScreenTransitionDirection::Left, 0.5f, ScreenTransition::Slide);
    bool overlayDuringSlide = false;
    // The condition doubles as a probe, looking for the overlay each time it is polled. The
    // instance may still be null before Home exists, so it is tested first.
    h.RunUntil([&] {
        if (ScreenLoader::IsLoadingScreen && HomeLayout::Instance && HomeLayout::Instance->canvasInstance())
            overlayDuringSlide = true;
        return !ScreenLoader::IsLoadingScreen && Active() == "Home";
    }, 3);
    EXPECT_FALSE(overlayDuringSlide);
    h.Frames(2);
    // Without these checks an overlay that never appeared would pass the test above.
    ASSERT_NE(HomeLayout::Instance, nullptr);
    EXPECT_NE(HomeLayout::Instance->canvasInstance(), nullptr);
    EXPECT_NE(h.Find("HomeOverlay/TopLeft/ForParentsButton"), nullptr);
}

TEST(Home, EndSessionOverlayHidesAndShowsTheSameObjectAndCanBeRemoved) {
    engine::Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("EndSessionOverlay"));
    h.Frames(2);
    EndSessionLayout* layout = EndSessionLayout::Instance;
    ASSERT_NE(layout, nullptr);
    engine::Object* overlay = layout->canvasInstance();
    ASSERT_NE(overlay, nullptr);
    layout->Hide();
    EXPECT_FALSE(overlay->activeSelf());
    layout->Show();
    // Hiding only deactivates the object; showing must bring back the same one, not build another.
    EXPECT_EQ(layout->canvasInstance(), overlay);
    EXPECT_TRUE(overlay->activeSelf());
    // From here on the test looks things up again instead of using layout and overlay, which may
    // no longer exist.
    layout->HideAndDestroy();
    h.Frames(2);
    EXPECT_EQ(h.Find("HomeOverlay"), nullptr);
    EXPECT_EQ(EndSessionLayout::Instance, nullptr);
}

}  // namespace
