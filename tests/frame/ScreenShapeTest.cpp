// The screen-shape components at the six shape classes, and again after the window's size
// changes (a desktop window resized or made fullscreen).
#include <gtest/gtest.h>

#include "../TestScenes.h"
#include "characters/ExpandBg.h"
#include "characters/TallScreenScaler.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "frame/TransformScaler.h"
#include "frame/UniversalRectTransfromToScreen.h"

using namespace engine;
using MeboCore::TransformScaler;
using MeboCore::UniversalRectTransfromToScreen;

namespace {

struct Shape {
    const char* name;
    int w, h;
};
// Very tall, tall, portrait tablet, landscape tablet, wide and very wide.
const Shape kShapes[] = {{"very tall", 472, 1024}, {"tall", 576, 1024},   {"portrait", 768, 1024},
                         {"landscape", 1024, 768}, {"wide", 1800, 1000}, {"very wide", 2340, 1080}};

struct ScreenShapeTest : ::testing::Test {
    Harness h;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
    }
    // The screen size is global state, so it is put back to a very tall window for whatever test
    // runs next.
    void TearDown() override { Screen::SetSize(472, 1024); }
    // A rectangle of 200 by 100 directly under the canvas. Its anchored position and scale of 1
    // are the starting values from which the expected results are worked out.
    Object* Element(Vec2 anchored = {100, 200}) {
        Object* o = Object::Create("Element", h.Find("Canvas"));
        o->transform.isRect = true;
        o->transform.anchoredPosition = anchored;
        o->transform.sizeDelta = {200, 100};
        return o;
    }
};

TEST_F(ScreenShapeTest, TallScreenScalerShrinksThinScreensFromItsOwnValues) {
    // (scale, anchored position factor) per shape with the defaults 0.94 and 0.84.
    const float scale[] = {0.84f, 0.94f, 1, 1, 1, 1};
    // Both thin classes share one position factor, while their scales differ.
    const float position[] = {0.94f, 0.94f, 1, 1, 1, 1};
    Object* o = Element();
    o->AddComponent<TallScreenScaler>();
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        // No frame is run between the resize and the checks: the component has to react within
        // SetSize.
        Screen::SetSize(kShapes[i].w, kShapes[i].h);
        EXPECT_FLOAT_EQ(o->transform.localScale.x, scale[i]);
        EXPECT_FLOAT_EQ(o->transform.localScale.z, scale[i]);
        // On the thin shapes this is 200 * 0.94 = 188. Factors applied to the current values
        // instead of the original ones would already fail at the second shape, with a scale of
        // 0.84 * 0.94 = 0.79.
        EXPECT_FLOAT_EQ(o->transform.anchoredPosition.y, 200 * position[i]);
    }
    Screen::SetSize(472, 1024);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 0.84f) << "a second pass does not compound";
}

TEST_F(ScreenShapeTest, TallScreenPositionerOffsetsThinScreens) {
    Object* o = Element();
    auto* p = o->AddComponent<TallScreenPositioner>();
    p->positionThin = {0, -40};
    p->positionVaryThin = {10, -90};
    Screen::SetSize(1000, 1000);  // the first shape below is then a change too
    // The offsets are added to the element's own 200, giving 110 and 160. Adding to the last
    // result instead would give 110 - 40 = 70 on the tall shape.
    const float y[] = {200 - 90, 200 - 40, 200, 200, 200, 200};
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        Screen::SetSize(kShapes[i].w, kShapes[i].h);
        EXPECT_FLOAT_EQ(o->transform.anchoredPosition.y, y[i]);
    }
}

TEST_F(ScreenShapeTest, TransformScalerTakesTheFirstClassThatHolds) {
    Object* o = Element();
    auto* s = o->AddComponent<TransformScaler>();
    s->_scaleDefaultLandscape = 1;
    s->_scaleWide = 0.95f;
    s->_scaleVeryWide = 0.9f;
    s->_scaleDefaultPortrait = 1.2f;
    s->_scaleTall = 0.9f;
    s->_scaleVeryTall = 0;  // 0: no factor
    Screen::SetSize(1000, 1000);
    // Very tall has 0 and is passed over, so the tall factor holds there: 1.2 * 0.9 = 1.08. Very
    // wide gives 0.9 and not 0.95 * 0.9 = 0.855, so the wide factors do not stack.
    const float want[] = {1.2f, 1.2f * 0.9f, 1.2f, 1, 0.95f, 0.9f};
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        Screen::SetSize(kShapes[i].w, kShapes[i].h);
        EXPECT_FLOAT_EQ(o->transform.localScale.x, want[i]);
    }
    // Neither portrait nor landscape, so even the default factors stay out, and the 0.9 of the
    // last shape has to be undone.
    Screen::SetSize(1000, 1000);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 1) << "a square screen keeps the element's own scale";
}

TEST_F(ScreenShapeTest, UniversalRectPlacesEachClassAndReportsEveryPass) {
    Object* o = Element({300, 300});
    auto* u = o->AddComponent<UniversalRectTransfromToScreen>();
    u->_scalePortrait = 1;
    u->_positionPortrait = {0, 10};
    u->_scaleTall = 0.9f;
    u->_positionTall = {0, 20};
    // On very tall screens the position is this class's own while the scale is expected to be 1,
    // not the 0.9 of the tall class.
    u->_positionVeryTall = {0, 30};  // no scale of its own
    u->_scaleLandscape = 0.8f;
    u->_positionLandscape = {0, 40};
    u->_scaleWide = 0.7f;
    u->_positionWide = {0, 50};
    u->_scaleVeryWide = 0.6f;
    u->_positionVeryWide = {0, 60};
    int completed = 0;
    Connection c = u->OnApplyCompleted.Subscribe([&] { ++completed; });
    Screen::SetSize(472, 1024);
    h.Frames(1);  // it applies when it starts
    // Exactly one pass so far, from the start of the component.
    EXPECT_EQ(completed, 1);
    const float scale[] = {1, 0.9f, 1, 0.8f, 0.7f, 0.6f};
    const float y[] = {30, 20, 10, 40, 50, 60};
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        SCOPED_TRACE(kShapes[i].name);
        Screen::SetSize(kShapes[i].w, kShapes[i].h);
        EXPECT_FLOAT_EQ(o->transform.localScale.x, scale[i]);
        // These positions replace the element's own instead of being added: very tall gives 30,
        // not 330.
        EXPECT_FLOAT_EQ(o->transform.anchoredPosition.y, y[i]);
    }
    // Counted relative to this point, so the check does not depend on how many passes the six
    // shapes caused.
    const int before = completed;
    Screen::SetSize(900, 900);
    EXPECT_EQ(completed, before + 1) << "a square screen chooses no class but still reports";
}

TEST_F(ScreenShapeTest, BackgroundsCoverTheScreenWithThePicturesShape) {
    // One component works through the scale, the other through the size. Measuring the drawn
    // corners lets the same checks serve both.
    for (bool byScale : {false, true}) {
        SCOPED_TRACE(byScale ? "ExpandBgByScale" : "ExpandBgBySizeDelta");
        Object* o = Element();
        auto* image = o->AddComponent<Image>();
        image->sprite = Resources::LoadSprite("Art/Home/background");  // square
        if (byScale) o->AddComponent<ExpandBgByScale>();
        else o->AddComponent<ExpandBgBySizeDelta>();
        // Gives the component a frame to start before the window changes.
        h.Frames(1);
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(s.name);
            Screen::SetSize(s.w, s.h);
            // Read again after each resize, because the canvas changes its size with the window.
            const Vec2 screen = h.Find("Canvas")->transform.size();
            Vec3 corners[4];
            o->transform.GetWorldCorners(corners);
            // Corners 0 and 2 are opposite ones, so their difference is the drawn width and height
            // in world units.
            const float drawnW = corners[2].x - corners[0].x, drawnH = corners[2].y - corners[0].y;
            EXPECT_NEAR(drawnW / drawnH, 1, 1e-3) << "the picture keeps its shape";
            // The square covers the screen: as wide as a landscape screen, as tall as a portrait one.
            const float canvasScale = h.Find("Canvas")->transform.localScale.x;
            // The corners are in world units and screen is in canvas units, so the canvas scale is
            // divided out. On a canvas of 1000 by 600 the square has to measure 1000, within one
            // unit.
            EXPECT_NEAR(std::max(drawnW, drawnH) / canvasScale, std::max(screen.x, screen.y), 1);
        }
        Object::Destroy(o);
        // Lets the destruction take effect, so the first background is gone before the second kind
        // is tried.
        h.Frames(1);
    }
}

}  // namespace
