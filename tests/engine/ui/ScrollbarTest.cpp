/*
 * Links a vertical scrollbar to a scroll view and checks both directions: scrolling the list moves
 * and sizes the handle, and pressing or dragging the bar scrolls the list. The fixture hands the
 * bar to the view and runs two frames before each test. Both use 1 for the top and 0 for the
 * bottom, but the handle travels 360 pixels while the list travels 900.
 */
#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 400 x 600 list view (screen x 36..436, y 212..812) over a 400 x 1500 list, and beside it
// a bar 40 wide over the same height (screen x 440..480) whose handle shows the list's top at 1.
struct ScrollbarTest : ::testing::Test {
    Harness h;
    ScrollRect* scroll = nullptr;
    Scrollbar* bar = nullptr;
    Object* content = nullptr;
    Object* handle = nullptr;
    static constexpr float kTop = 212, kBottom = 812, kBarX = 460, kHidden = 900;

    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
        Object* canvas = Object::Create("Scrolling");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>()->sortingOrder = 40;
        Object* view = Object::Create("View", canvas);
        view->transform.isRect = true;
        view->transform.sizeDelta = {400, 600};
        view->AddComponent<Image>();
        content = Object::Create("Content", view);
        content->transform.isRect = true;
        content->transform.anchorMin = {0, 1};
        content->transform.anchorMax = {1, 1};
        content->transform.pivot = {0.5f, 1};
        content->transform.sizeDelta = {0, 1500};
        Object* b = Object::Create("Bar", canvas);
        b->transform.isRect = true;
        b->transform.sizeDelta = {40, 600};
        // The view's centre is at screen x 236, so an offset of 224 puts the bar's centre at 460,
        // the x used for presses.
        b->transform.anchoredPosition = {224, 0};
        b->AddComponent<Image>();
        handle = Object::Create("Handle", b);
        handle->transform.isRect = true;
        // A zero delta adds nothing to the span of the handle's anchors, so its height can be
        // exactly the visible share of the bar.
        handle->transform.sizeDelta = {0, 0};
        handle->AddComponent<Image>();
        bar = b->AddComponent<Scrollbar>();
        bar->handleRect = handle;
        // Puts value 1 at the upper end, matching the view's normalised position for the top of
        // the list.
        bar->direction = Scrollbar::Direction::BottomToTop;
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Without a glide, the list's offset can be compared directly with the bar's value once
        // the finger stops or lifts.
        scroll->inertia = false;
        scroll->verticalScrollbar = bar;
        h.Frames(2);
    }
    float y() const { return content->transform.anchoredPosition.y; }
    // The handle's top and bottom on screen.
    std::pair<float, float> HandleSpan() const {
        Vec3 c[4];
        handle->transform.GetWorldCorners(c);
        return {1024 - c[1].y, 1024 - c[0].y};
    }
};

TEST_F(ScrollbarTest, TheHandleShowsTheVisibleShareOfTheListAndWhereItIs) {
    EXPECT_NEAR(bar->size(), 600.f / 1500.f, 1e-4f);
    EXPECT_FLOAT_EQ(bar->value(), 1) << "the top is in view";
    auto [top, bottom] = HandleSpan();
    EXPECT_NEAR(top, kTop, 0.5f);
    // The view shows 600 of 1500, a share of 0.4, and 0.4 of the 600 pixel bar is 240.
    EXPECT_NEAR(bottom - top, 240, 0.5f);

    int heard = 0;
    Connection c = bar->onValueChanged.Subscribe([&](float) { ++heard; });
    scroll->SetVerticalNormalizedPosition(0);
    // No frame runs in between: the view's setter updates the bar at once. The resize further down
    // is a plain field change and is given a frame to take effect.
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_NEAR(HandleSpan().second, kBottom, 0.5f);
    EXPECT_EQ(heard, 0) << "the bar mirrors the view without telling it back";
    content->transform.sizeDelta = {0, 3000};
    h.Frames(1);
    EXPECT_NEAR(bar->size(), 0.2f, 1e-4f) << "a longer list makes a shorter handle";
}

TEST_F(ScrollbarTest, DraggingTheHandleScrollsTheListAndTellsWhenTheDragEnds) {
    int begun = 0, ended = 0;
    Connection b = bar->onBeginDrag.Subscribe([&](PointerEventData&) { ++begun; });
    Connection e = bar->onEndDrag.Subscribe([&](PointerEventData&) { ++ended; });
    h.Press({kBarX, kTop + 100});  // on the handle, 20 below its middle
    EXPECT_FLOAT_EQ(y(), 0) << "a press on the handle does not move it";
    h.Move({kBarX, kTop + 130});
    EXPECT_EQ(begun, 1);
    h.Move({kBarX, kTop + 280});  // 180 down of the 360 the handle can travel
    // The 180 pixels count from the press at 312 to 492, so the move that started the drag is
    // included, unlike a drag on the list. Half of the 360 travel gives 0.5.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f) << "the handle stays where the finger holds it";
    EXPECT_NEAR(y(), kHidden / 2, 0.5f);
    h.Move({kBarX, kBottom + 200});
    EXPECT_FLOAT_EQ(bar->value(), 0) << "not past the end";
    EXPECT_NEAR(y(), kHidden, 0.01f);
    EXPECT_EQ(ended, 0);
    h.Release();
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollbarTest, APressBesideTheHandleBringsItUnderTheFinger) {
    // The press alone moves handle and list, with no drag. The handle's middle can go as low as
    // 812 - 120 = 692; at 572 it is 120 above that, so the value is 120 / 360.
    h.Press({kBarX, kBottom - 240});
    const auto [top, bottom] = HandleSpan();
    EXPECT_NEAR((top + bottom) / 2, kBottom - 240, 0.5f);
    EXPECT_NEAR(bar->value(), 1.f / 3, 1e-3f) << "its middle 120 above the lowest it can go, of 360";
    EXPECT_NEAR(y(), kHidden * 2 / 3, 0.5f);
    h.Release();
}

TEST_F(ScrollbarTest, ADisabledViewDoesNotFollowAndItsHandleGoesBack) {
    scroll->SetEnabled(false);
    // On an enabled view this press would take the handle to its lowest place and the value to 0.
    // As the list stays put, the bar's value has to return to 1.
    h.Press({kBarX, kBottom - 20});
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(bar->value(), 1) << "the handle still shows where the list is";
    h.Release();
}

}  // namespace
