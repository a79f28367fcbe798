/*
 * Checks the window's starting size as pure arithmetic, without opening a window, and then that
 * the icon's picture loads from the assets and is square.
 */
#include <gtest/gtest.h>

#include "engine/io/Resources.h"
#include "engine/platform/App.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// The start size on displays of several sizes (the usable area: what panels leave).
TEST(WindowSize, TheStartSizeShrinksToTheDisplayKeepingItsShape) {
    // The expected heights leave 64 of the area free: 736 - 64 = 672, and 672 x 472 / 1024 =
    // 309.75, cut to 309. On the 800 x 600 screen the width would be 247, so it is raised to 288
    // while the height stays 536.
    const struct {
        const char* display;
        int areaW, areaH;
        int wantW, wantH;
    } cases[] = {
        {"a 768-high laptop with a panel", 1366, 736, 309, 672},
        {"a 768-high laptop, no panel reported", 1366, 768, 324, 704},
        {"a 1080p screen with a panel: a little smaller", 1920, 1050, 454, 986},
        {"a 1200-high screen: 472 x 1024 fits", 1920, 1170, 472, 1024},
        {"a 1440p screen: kept, not grown", 2560, 1400, 472, 1024},
        {"an 800 x 600 screen: raised to the minimum width", 800, 600, 288, 536},
    };
    for (const auto& c : cases) {
        // FitToArea changes both in place, so each case starts again from the full size.
        int w = 472, h = 1024;
        App::FitToArea(w, h, c.areaW, c.areaH, 288, 480);
        EXPECT_EQ(w, c.wantW) << c.display;
        EXPECT_EQ(h, c.wantH) << c.display;
        EXPECT_LE(h, c.areaH - 48) << c.display << ": room left for the title bar";
    }
    int w = 472, h = 1024;
    App::FitToArea(w, h, 0, 0, 288, 480);
    EXPECT_EQ(w, 472) << "an unknown display keeps the size";
    EXPECT_EQ(h, 1024);
}

TEST(WindowSize, TheWindowIconIsAPictureOfTheAssets) {
    Harness h;
    const SpritePtr icon = Resources::LoadSprite("Art/Common/app_icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->size().x, 0);
    EXPECT_EQ(icon->size().x, icon->size().y) << "a square icon";
}

}  // namespace
