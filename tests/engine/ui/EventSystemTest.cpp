// Pointer events as a child's fingers and a desktop mouse make them.
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

using namespace engine;

namespace {

// Records what reaches it; `label` tells two handlers on one object apart.
class Recorder : public Component, public IPointerDownHandler, public IPointerClickHandler,
                 public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT(Recorder)
public:
    // Points at the fixture's log and is not owned; while it is null nothing is noted.
    std::vector<std::string>* log = nullptr;
    std::string label;
    // The motion carried by each drag event, kept apart from the log so that amounts can be
    // checked as well as order.
    std::vector<Vec2> deltas;
    template <class V>
    void Fields(V&) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    void Note(const std::string& what) {
        if (log) log->push_back(label + " " + what);
    }
};
ENGINE_REGISTER_COMPONENT(Recorder);

struct EventSystemTest : ::testing::Test {
    Harness h;
    std::vector<std::string> log;
    Object* pad = nullptr;
    Object* cover = nullptr;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        Object* canvas = Object::Create("Pads");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>()->sortingOrder = 40;
        pad = Object::Create("Pad", canvas);
        pad->transform.isRect = true;
        // Covers x 86..386 and y 362..662 on the 472 x 1024 screen.
        pad->transform.sizeDelta = {300, 300};
        pad->AddComponent<Image>();
        // Both recorders write to the one log, so it shows the order between them as well as the
        // order of the events.
        for (const char* label : {"first", "second"}) {
            Recorder* r = pad->AddComponent<Recorder>();
            r->log = &log;
            r->label = label;
        }
        // A see-through cover over half the pad, drawn on top, with no handler of its own.
        cover = Object::Create("Cover", canvas);
        cover->transform.isRect = true;
        cover->transform.sizeDelta = {150, 300};
        // Moved 75 to the left, the cover takes x 86..236. Points right of the centre therefore
        // reach the pad, and points left of it meet the cover first.
        cover->transform.anchoredPosition = {-75, 0};
        cover->AddComponent<Image>()->color = {1, 1, 1, 0.5f};
        h.Frames(1);
    }
    // The setting is static and would outlast the test that turns it off. TearDown also runs after
    // a failed assertion, so later tests start with multi-touch on.
    void TearDown() override { Screen::SetMultiTouchEnabled(true); }
};

const Vec2 kCentre{236, 512};

TEST_F(EventSystemTest, EveryHandlerOnTheObjectGetsTheEventsInComponentOrder) {
    // 50 right of the centre is x 286, on the half of the pad that the cover leaves free.
    h.Press(kCentre + Vec2{50, 0});
    h.Move(kCentre + Vec2{100, 0});
    h.Release();
    // The move gives both a begin and a first drag, and a press that became a drag ends without a
    // click.
    EXPECT_EQ(log, (std::vector<std::string>{"first down", "second down", "first begin", "second begin", "first drag",
                                             "second drag", "first end", "second end"}));
    log.clear();
    pad->GetComponents<Recorder>()[0]->SetEnabled(false);
    h.Tap(kCentre + Vec2{50, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"second down", "second click"})) << "a disabled handler hears nothing";
}

TEST_F(EventSystemTest, ABurstOfMotionInOneFrameIsOneDragWithTheWholeMotion) {
    h.Press(kCentre + Vec2{50, 0});
    h.Move(kCentre + Vec2{70, 0});  // past the threshold: the drag begins
    Recorder* r = pad->GetComponent<Recorder>();
    // Forgets the drag that came with the first move, leaving the burst to be counted alone.
    r->deltas.clear();
    // Goes straight to Input with no frame between the events. The pointer ends at +110 from +70,
    // so the single drag must carry 40.
    for (int i = 1; i <= 40; ++i) Input::PointerMove(0, kCentre + Vec2{70.f + float(i), 0});
    h.Frames(1);
    ASSERT_EQ(r->deltas.size(), 1u) << "forty motion events, one frame";
    EXPECT_FLOAT_EQ(r->deltas[0].x, 40);
    // The finger is still down but at rest through these frames.
    h.Frames(3);
    EXPECT_EQ(r->deltas.size(), 1u) << "no motion, no drag";
    h.Release();
}

TEST_F(EventSystemTest, WithMultiTouchOffTheFirstFingerIsFollowedWhateverItsId) {
    Screen::SetMultiTouchEnabled(false);
    const Vec2 at = kCentre + Vec2{50, 0};
    // A phone gives every new touch a new id: each tap must still land.
    for (int finger : {1, 2, 7}) {
        log.clear();
        // Down and up are fed in separate frames, as a real tap would span them.
        Input::PointerDown(finger, at);
        h.Frames(1);
        Input::PointerUp(finger, at);
        h.Frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"first down", "second down", "first click", "second click"}))
            << "finger " << finger;
    }
    // A second finger while the first drags is ignored, and its lifting ends nothing.
    log.clear();
    Input::PointerDown(3, at);
    // Pressed and moved 30 before a frame runs, so down, begin and the first drag all come out of
    // the next one.
    Input::PointerMove(3, at + Vec2{30, 0});
    h.Frames(1);
    // Lands at x 136, over the cover, and then moves 100 up; none of it may show in the log.
    Input::PointerDown(4, kCentre - Vec2{100, 0});
    Input::PointerMove(4, kCentre - Vec2{100, 100});
    h.Frames(1);
    Input::PointerUp(4, kCentre - Vec2{100, 100});
    h.Frames(1);
    // Finger 4 has lifted by now, so the pointer still held is finger 3.
    EXPECT_TRUE(Input::PointerHeld());
    Input::PointerMove(3, at + Vec2{60, 0});
    h.Frames(1);
    // Lifts where the last move ended, so the release adds no further drag.
    Input::PointerUp(3, at + Vec2{60, 0});
    h.Frames(1);
    EXPECT_FALSE(Input::PointerHeld());
    // Two drags for each handler, one for each frame in which finger 3 moved, and a single begin
    // and end around them.
    EXPECT_EQ(log, (std::vector<std::string>{"first down", "second down", "first begin", "second begin", "first drag",
                                             "second drag", "first drag", "second drag", "first end", "second end"}));
}

TEST_F(EventSystemTest, RaycastAllGivesEveryGraphicUnderThePointerTopmostFirst) {
    // x 186 lies under both the cover and the pad; x 286 below lies under the pad alone of the
    // two. The half-transparent cover is still hit, though it has no handler.
    const std::vector<Graphic*> both = UIRenderer::RaycastAll(kCentre - Vec2{50, 0});
    // At least two, not exactly two: the checks look at the front of the list, so anything the
    // loaded scene has further down does not matter.
    ASSERT_GE(both.size(), 2u);
    EXPECT_EQ(both[0]->object(), cover);
    EXPECT_EQ(both[1]->object(), pad);
    const std::vector<Graphic*> one = UIRenderer::RaycastAll(kCentre + Vec2{50, 0});
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one[0]->object(), pad);
    // The single raycast must agree with the front of the full list.
    EXPECT_EQ(UIRenderer::Raycast(kCentre - Vec2{50, 0}), both[0]);
}

}  // namespace
