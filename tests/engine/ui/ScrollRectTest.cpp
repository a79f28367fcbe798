/*
 * Drives a scroll view with simulated presses, moves, wheel turns and frames, then checks where
 * the list ends up. The fixture builds the scene and runs one frame; the tests read the list's
 * offset through y() and the reported positions from values. Offsets grow as the list is pushed
 * up, from 0 at its top to 900 at its bottom, while the normalised position runs the other way,
 * from 1 to 0. Many expected distances depend on DragThrough, which spends its first 20 pixels on
 * starting the drag.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../TestScenes.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;

namespace {

// A 400 x 600 view in the middle of the 472 x 1024 screen (screen x 36..436, y 212..812) over a
// 400 x 1500 list whose top starts at the view's top; a button near the list's top.
struct ScrollRectTest : ::testing::Test {
    Harness h;
    ScrollRect* scroll = nullptr;
    Object* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<Vec2> values;
    // Held as members so the subscriptions last through the test body. Being declared after the
    // harness, the list and the counter, they are destroyed before them.
    Connection counting, watching;
    static constexpr float kViewTop = 212, kHidden = 900;  // screen y; list height less view height

    void SetUp() override {
        UseTestScenes();
        // A fatal failure here ends SetUp and keeps the test body from running, so the pointers
        // below are set whenever a test uses them.
        ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
        Object* canvas = Object::Create("Scrolling");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>()->sortingOrder = 40;
        Object* view = Object::Create("View", canvas);
        view->transform.isRect = true;
        view->transform.sizeDelta = {400, 600};
        Image* backdrop = view->AddComponent<Image>();
        backdrop->color = {0.9f, 0.9f, 1, 1};
        backdrop->plainRect = true;
        view->AddComponent<RectMask2D>();
        content = Object::Create("Content", view);
        content->transform.isRect = true;
        // The anchors stretch the list across the view's top edge, so a width delta of 0 means 400
        // wide. With the pivot at the top as well, anchoredPosition.y is exactly the distance
        // scrolled: 0 shows the top and 1500 - 600 = 900 the bottom.
        content->transform.anchorMin = {0, 1};
        content->transform.anchorMax = {1, 1};
        content->transform.pivot = {0.5f, 1};
        content->transform.sizeDelta = {0, 1500};
        Object* b = Object::Create("Button", content);
        b->transform.isRect = true;
        // Anchored to the list's top rather than the view's, so the button travels with the list.
        b->transform.anchorMin = b->transform.anchorMax = {0.5f, 1};
        b->transform.sizeDelta = {300, 100};
        b->transform.anchoredPosition = {0, -100};
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        counting = button->onClick.Subscribe([this] { ++clicks; });
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        watching = scroll->onValueChanged.Subscribe([this](Vec2 v) { values.push_back(v); });
        h.Frames(1);
    }
    float y() const { return content->transform.anchoredPosition.y; }  // how far the list is pushed up
    // Presses at screen y `from`, passes the drag threshold, then moves to each of `to`.
    void DragThrough(float from, std::initializer_list<float> to, float x = 236) {
        h.Press({x, from});
        // The 20 pixel step goes towards the first target, and the list moves from this point, not
        // from the press. A drag from 700 to 400 therefore scrolls 680 - 400 = 280. The list of
        // targets must not be empty, because its first element is read here.
        h.Move({x, from + (*to.begin() > from ? 20.f : -20.f)});
        for (float t : to) h.Move({x, t});
    }
};

TEST_F(ScrollRectTest, DraggingMovesTheListWithTheFingerAndReportsThePosition) {
    ASSERT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the top is in view";
    int begun = 0, ended = 0;
    // The counters are declared before these connections, so they outlive the callbacks that refer
    // to them.
    Connection onBegin = scroll->onBeginDrag.Subscribe([&](PointerEventData&) { ++begun; });
    Connection onEnd = scroll->onEndDrag.Subscribe([&](PointerEventData&) { ++ended; });
    DragThrough(700, {600, 400});
    EXPECT_EQ(begun, 1) << "the view tells others when a drag begins";
    EXPECT_EQ(ended, 0);
    EXPECT_NEAR(y(), 280, 0.5f) << "from where the drag began, past the threshold";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 280 / kHidden, 1e-4f);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back().y, scroll->verticalNormalizedPosition(), 1e-5f);
    // The finger only moves up in this drag, so the normalised y must fall strictly; an equal
    // neighbour would mean a report without a change.
    for (size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i].y, values[i - 1].y) << "only changes are reported";

    // Moves 136 pixels sideways as well as up. The vertical result is 680 - 300 = 380, still
    // counted from where the drag began.
    h.Move({100, 300});
    EXPECT_NEAR(y(), 380, 0.5f);
    EXPECT_FLOAT_EQ(content->transform.anchoredPosition.x, 0) << "the horizontal axis is off";
    h.Release();
    EXPECT_FALSE(scroll->dragging());
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollRectTest, AnElasticListStretchesLessAndLessPastItsEdgeAndSpringsBack) {
    // The list starts at its top, so pulling down takes it past the edge and y() goes negative.
    // The finger covers 280 after the threshold step, and the stretch must come out smaller than
    // that pull.
    DragThrough(300, {600});
    const float first = -y();
    EXPECT_GT(first, 20);
    EXPECT_LT(first, 300) << "behind the finger";
    // This point lies below the view's bottom at 812; a drag already under way keeps following the
    // finger there.
    h.Move({236, 900});
    EXPECT_LT(-y() - first, first) << "the second 300 pulls it less far than the first";
    const float stretched = -y();
    h.Release();
    // Two frames are enough for the spring to have started but not finished, which tells a gradual
    // return from a jump.
    h.Frames(2);
    EXPECT_LT(y(), -1) << "springs back over time, not at once";
    h.RunSeconds(3 * scroll->elasticity);
    EXPECT_LT(-y(), stretched / 10) << "most of the way back within a few elasticity times";
    h.RunSeconds(0.3);
    EXPECT_NEAR(y(), 0, 1e-3f) << "and then at rest";
    EXPECT_EQ(scroll->velocity, (Vec2{0, 0}));
    EXPECT_NEAR(values.back().y, 1, 1e-4f);
}

TEST_F(ScrollRectTest, AClampedListNeverLeavesItsBounds) {
    scroll->movementType = MovementType::Clamped;
    DragThrough(300, {500, 700});
    EXPECT_FLOAT_EQ(y(), 0) << "cannot be pulled past the top";
    h.Release();
    // A fast flick up: the glide stops at the bottom.
    h.Press({236, 800});
    // The moves run from 780 down to 240, so the finger itself drags 540 of the 900. The remaining
    // 360 must come from the glide after release, which is what takes the list to its lower bound.
    for (float to = 780; to >= 240; to -= 90) {
        h.Move({236, to});
        EXPECT_LE(y(), kHidden);
    }
    h.Release();
    for (int i = 0; i < 120; ++i) {
        h.Frames(1);
        // Checked after each frame, since an overshoot that was corrected later would not show in
        // the final position.
        ASSERT_LE(y(), kHidden + 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(y(), kHidden, 1e-3f) << "the flick was enough to reach the bottom";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, InertiaGlidesAfterReleaseSlowingByTheDecelerationRate) {
    // At 20000 tall the list can hide 19400, far more than the glide covers, so the bottom edge
    // does not cut the slowing short.
    content->transform.sizeDelta = {0, 20000};
    for (bool inertia : {true, false}) {
        SCOPED_TRACE(inertia ? "inertia" : "no inertia");
        scroll->inertia = inertia;
        // Puts the list back at its top, as the first pass leaves it wherever the glide stopped.
        scroll->SetVerticalNormalizedPosition(1);
        DragThrough(800, {700, 600, 500, 400});
        h.Release();
        // The drag has moved the list 780 - 400 = 380 by now. Without inertia it must stay exactly
        // there.
        const float released = y();
        if (!inertia) {
            h.Frames(10);
            EXPECT_FLOAT_EQ(y(), released);
            continue;
        }
        const float speed = scroll->velocity.y;
        EXPECT_GT(speed, 1000);
        h.RunSeconds(1);
        EXPECT_GT(y(), released + 300) << "keeps moving";
        // The speed left after one second, divided by the speed at release, is the rate itself: a
        // rate of 0.1 would leave a tenth.
        EXPECT_NEAR(scroll->velocity.y / speed, scroll->decelerationRate, 0.01f) << "per second";
        EXPECT_TRUE(h.RunUntil([&] { return scroll->velocity == Vec2{0, 0}; }, 10)) << "and stops";
        const float stopped = y();
        h.Frames(5);
        EXPECT_FLOAT_EQ(y(), stopped);
    }
}

TEST_F(ScrollRectTest, NormalisedPositionsShowTheEdgesOfTheContent) {
    auto topOnScreen = [&] {
        Vec3 c[4];
        content->transform.GetWorldCorners(c);
        // Corners come bottom left, top left, top right, bottom right, with y growing upwards.
        // Subtracting from the screen height of 1024 gives the downward y used for touches.
        return 1024 - c[1].y;
    };
    auto bottomOnScreen = [&] {
        Vec3 c[4];
        content->transform.GetWorldCorners(c);
        return 1024 - c[0].y;
    };
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(bottomOnScreen(), kViewTop + 600, 0.01f) << "0: the bottom is in view";
    EXPECT_NEAR(values.back().y, 0, 1e-5f) << "the setter reports the change";
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), kHidden / 2, 0.01f);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(topOnScreen(), kViewTop, 0.01f) << "1: the top is in view";

    // Sideways: 0 shows the left edge, 1 the right.
    content->transform.anchorMax = {0, 1};
    // With both anchors on the view's left edge the size delta is the real width. The list is then
    // 1000 wide in a 400 view, so 600 can hide sideways.
    content->transform.pivot = {0, 1};
    content->transform.sizeDelta = {1000, 1500};
    scroll->SetHorizontalNormalizedPosition(1);
    Vec3 c[4];
    content->transform.GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 436, 0.01f);
    scroll->SetNormalizedPosition({0, 0});
    content->transform.GetWorldCorners(c);
    EXPECT_NEAR(c[1].x, 36, 0.01f);
    EXPECT_NEAR(1024 - c[0].y, kViewTop + 600, 0.01f);

    // A list shorter than the view reads 0 and does not move.
    content->transform.sizeDelta = {1000, 300};
    content->transform.anchoredPosition = {0, 0};
    h.Frames(1);
    // At 300 tall in a 600 view there is nothing to scroll, so a request for 0.7 has no range to
    // act on.
    scroll->SetVerticalNormalizedPosition(0.7f);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ATapOnAButtonInTheListClicksItAndADragFromItScrolls) {
    // Screen y 312: the button hangs 100 below the list's top, which still sits at the view's top.
    const Vec2 onButton{236, kViewTop + 100};
    h.Tap(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(y(), 0);

    // Begins at 292 after the threshold step and ends at 162, which makes the 130 expected below.
    DragThrough(onButton.y, {onButton.y - 100, onButton.y - 150});
    EXPECT_NEAR(y(), 130, 0.5f) << "the drag went to the scroll view";
    h.Release();
    EXPECT_EQ(clicks, 1) << "a drag is not a click";
    EXPECT_NE(button->state(), SelectionState::Pressed) << "the drag leaves the button released";
}

TEST_F(ScrollRectTest, ADraggedListLeftOutsideItsBoundsByAResizeSettlesBack) {
    scroll->SetVerticalNormalizedPosition(0);
    ASSERT_NEAR(y(), kHidden, 0.01f);
    // The old offset of 900 now exceeds the new limit of 1000 - 600 = 400. No input follows, so
    // the frames alone must bring the list back.
    content->transform.sizeDelta = {0, 1000};  // now only 400 can hide
    h.RunSeconds(1);
    EXPECT_NEAR(y(), 400, 1e-3f);
    EXPECT_NEAR(values.back().y, 0, 1e-4f);
}

TEST_F(ScrollRectTest, TheMouseWheelMovesTheContentByTheSensitivityPerNotchNeverPastItsEdges) {
    scroll->scrollSensitivity = 100;
    int wheels = 0;
    Connection onScroll = scroll->onScroll.Subscribe([&](PointerEventData&) { ++wheels; });
    const Vec2 inView{236, 500};
    const struct {
        const char* what;
        Vec2 at, notches;
        float y;
    } turns[] = {
        {"two notches towards the user go down the list", inView, {0, -2}, 200},
        {"one away goes back up", inView, {0, 1}, 100},
        {"three away stop at the top", inView, {0, 3}, 0},
        {"a list that only scrolls up and down takes a sideways tilt", inView, {1.5f, 0}, 150},
        {"fine steps of a precise wheel", inView, {0, -0.25f}, 175},
        {"twenty notches stop at the bottom", inView, {0, -20}, kHidden},
        {"a turn outside the view moves nothing", {236, 100}, {0, 5}, kHidden},
    };
    int expectedWheels = 0;
    for (const auto& t : turns) {
        h.Scroll(t.at, t.notches);
        // The point outside, at y 100, is above the view's top at 212, so it must raise no scroll
        // event either.
        if (t.at == inView) ++expectedWheels;
        EXPECT_NEAR(y(), t.y, 0.01f) << t.what;
        EXPECT_EQ(wheels, expectedWheels) << t.what;
    }
    EXPECT_NEAR(values.back().y, 0, 1e-5f) << "the wheel reports the position";
    h.Frames(10);
    EXPECT_NEAR(y(), kHidden, 0.01f) << "the wheel leaves nothing gliding or springing";

    scroll->SetEnabled(false);
    // Three notches away from the user would move an enabled view from 900 to 600.
    h.Scroll(inView, {0, 3});
    EXPECT_NEAR(y(), kHidden, 0.01f) << "a disabled view ignores the wheel";
    scroll->SetEnabled(true);

    // A row that only scrolls sideways: the wheel towards the user goes right along it.
    scroll->horizontal = true;
    scroll->vertical = false;
    content->transform.anchorMin = content->transform.anchorMax = {0, 1};
    content->transform.pivot = {0, 1};
    // The row is 1400 wide in a 400 view, so 1000 can hide; its height equals the view's. Going
    // right makes x negative: one notch gives -100 and a tilt of 2 takes it on to -300.
    content->transform.sizeDelta = {1400, 600};
    content->transform.anchoredPosition = {0, 0};
    h.Frames(1);
    h.Scroll(inView, {0, -1});
    EXPECT_NEAR(content->transform.anchoredPosition.x, -100, 0.01f);
    h.Scroll(inView, {2, 0});
    EXPECT_NEAR(content->transform.anchoredPosition.x, -300, 0.01f) << "a tilt to the right goes right";
    EXPECT_FLOAT_EQ(content->transform.anchoredPosition.y, 0);
}

TEST_F(ScrollRectTest, APressOnAButtonInAGlidingListCatchesTheList) {
    content->transform.sizeDelta = {0, 20000};
    button->object()->transform.sizeDelta = {400, 20000};  // the whole list is one button
    button->object()->transform.anchoredPosition = {0, 0};
    int potential = 0;
    Connection onPress = scroll->onInitializePotentialDrag.Subscribe([&](PointerEventData&) { ++potential; });
    DragThrough(800, {700, 600, 500, 400});
    h.Release();
    // Announced at the press, before it is known whether a drag will follow; the later moves add
    // no second one.
    EXPECT_EQ(potential, 1) << "the press that began the drag";
    h.Frames(3);
    ASSERT_GT(scroll->velocity.y, 500) << "gliding";
    h.Press({236, 500});
    EXPECT_EQ(potential, 2);
    EXPECT_EQ(scroll->velocity, (Vec2{0, 0})) << "the finger on the button caught the list";
    const float caught = y();
    h.Frames(5);
    EXPECT_FLOAT_EQ(y(), caught);
    h.Release();
    // The one click comes from the second press, which did not move. The first became a drag and
    // gave none.
    EXPECT_EQ(clicks, 1) << "and the button still takes its tap";
}

TEST_F(ScrollRectTest, TemplateFieldsConfigureIt) {
    auto made = ComponentRegistry::Create("ScrollRect");
    ASSERT_TRUE(made);
    LoadContext ctx;
    // Configures the component without attaching it to an object. The enum arrives as a number,
    // with 2 meaning Clamped.
    made->Configure(Json::parse(R"({"horizontal": false, "vertical": true, "movementType": 2, "elasticity": 0.2,
        "inertia": false, "decelerationRate": 0.5, "scrollSensitivity": 3})"),
                    ctx);
    const auto& s = static_cast<ScrollRect&>(*made);
    EXPECT_FALSE(s.horizontal);
    EXPECT_EQ(s.movementType, MovementType::Clamped);
    EXPECT_FLOAT_EQ(s.elasticity, 0.2f);
    EXPECT_FALSE(s.inertia);
    EXPECT_FLOAT_EQ(s.decelerationRate, 0.5f);
    EXPECT_FLOAT_EQ(s.scrollSensitivity, 3);
    EXPECT_TRUE(ComponentRegistry::Has("RectMask2D"));
}

}  // namespace
