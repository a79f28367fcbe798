// The focus-snapping row in its fixture scene (tests/assets/Scenes/ScrollRow.json): five
// items 600 units wide, 670 apart, in a 944-unit row, so they sit at the normalised
// positions 0, 0.25, 0.5, 0.75 and 1; on the 472 x 1024 test screen one item is 335 pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../TestScenes.h"
#include "characters/CanvasGroupFocusEffect.h"
#include "characters/DynamicScrollPoint.h"
#include "characters/FocusSwitch.h"
#include "characters/ScrollFocusController.h"
#include "characters/SizeDeltaFocusEffect.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/Tween.h"

using namespace engine;
using namespace SelectTheme;

namespace {

// An item's step of 670 canvas units, at two units to the pixel: the 944-unit row fills the
// 472-pixel screen.
constexpr float kItemPixels = 335;
constexpr float kRowY = 437;  // the row's middle on screen
const std::string kRow = "Canvas/Screen/Row";

// Loads the scene and looks up the three components that share the row: the ScrollRect holds the
// position and speed, the mover runs the glide, and the focus controller decides which item is
// current. Tests act through the finger or the controller, call Settle, and then check the outcome
// with ExpectRestingOn.
struct ScrollRowTest : ::testing::Test {
    Harness h;
    ScrollFocusController* focus = nullptr;
    ScrollRect* view = nullptr;
    EasedScrollRectMover* mover = nullptr;
    std::vector<DynamicScrollPoint*> items;
    std::vector<ScrollPoint*> heard;  // CurrentFocusPoint's listener
    // Declared after heard, and so destroyed before it: the listener writes into that vector.
    Connection listening;

    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("ScrollRow"));
        focus = h.Get<ScrollFocusController>(kRow);
        view = h.Get<ScrollRect>(kRow);
        mover = h.Get<EasedScrollRectMover>(kRow);
        ASSERT_TRUE(focus && view && mover);
        for (int i = 0; i < 5; ++i)
            items.push_back(h.Get<DynamicScrollPoint>(kRow + "/Viewport/Content/Item" + std::to_string(i)));
        for (auto* p : items) ASSERT_NE(p, nullptr);
        // Subscribed before the three frames below, so a focus event sent during them would show
        // up in heard.
        listening = focus->CurrentFocusPoint.AddListener([this](const Ref<ScrollPoint>& p) { heard.push_back(p.get()); });
        h.Frames(3);
    }
    float x() const { return view->horizontalNormalizedPosition(); }
    int Focused() const {
        int n = 0;
        for (auto* p : items) n += p->IsFocused();
        return n;
    }
    // Gives -1 when the controller's current point is none of the five items, as when it has none.
    int Current() const {
        for (int i = 0; i < 5; ++i)
            if (focus->CurrentFocusPoint.Value().get() == items[i]) return i;
        return -1;
    }
    // Runs until the row rests (no finger, no coasting, no glide), recording its position.
    std::vector<float> Settle(double maxSeconds = 6) {
        // Takes one sample of the position at each check and needs at least three, so a call made
        // just before movement starts does not return at once. The result of RunUntil is dropped:
        // a row that never rests comes back after maxSeconds, and the caller's own checks have to
        // catch it.
        std::vector<float> track;
        h.RunUntil(
            [&] {
                track.push_back(x());
                // The watch routine covers the coasting stretch before a glide, when the finger is
                // up and the mover is still idle.
                return !view->dragging() && !mover->Moving && !focus->inertiaWatchRoutine.IsRunning() &&
                       view->velocity == Vec2{0, 0} && track.size() > 2;
            },
            maxSeconds);
        return track;
    }
    // The row at rest on `item`: there exactly, eased onto it, and it alone focused.
    void ExpectRestingOn(int item) {
        EXPECT_NEAR(x(), item * 0.25f, 1e-4f) << "on the item";
        EXPECT_EQ(Current(), item);
        EXPECT_TRUE(items[item]->IsFocused());
        EXPECT_EQ(Focused(), 1) << "exactly one item is focused";
        EXPECT_TRUE(view->enabled()) << "input is back after the glide";
        EXPECT_TRUE(h.Get<CanvasGroup>(kRow)->blocksRaycasts);
    }
};

TEST_F(ScrollRowTest, TheRowStartsCentredOnTheFirstItemWithItFocused) {
    ExpectRestingOn(0);
    EXPECT_TRUE(heard.empty()) << "the first focus is set quietly";
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(items[i]->ScrollPosition().x, i * 0.25f, 1e-4f) << i;
}

// A drag of `pixels` to the left over `frames` frames, then `hold` frames still before the finger lifts.
void Fling(Harness& h, float pixels, int frames, int hold) {
    const Vec2 from{400, kRowY};
    h.Press(from);
    // Spreads the distance evenly: 335 pixels over 30 frames is about 11 a frame, while half of
    // that over 4 frames is about 42.
    for (int i = 1; i <= frames; ++i) h.Move(from - Vec2{pixels * float(i) / float(frames), 0});
    h.Frames(hold);
    h.Release();
}

TEST_F(ScrollRowTest, AfterAFlingTheRowComesToRestEasedOntoTheNearestItem) {
    // The cases run on one row, each starting where the last one ended, so their order matters.
    // From item 1, six tenths of a step leads to about 0.40, nearer to 0.5 than to 0.25, hence
    // item 2. Four tenths back from there is about 0.40 again, so the row returns to item 2. A
    // restsOn of -1 means that the resting place is worked out from the position.
    const struct {
        const char* what;
        float pixels;
        int frames, hold;
        bool coasts;
        int restsOn;
    } flings[] = {
        {"a slow drag of one item snaps at once", kItemPixels, 30, 20, false, 1},
        {"a slow drag that ends six tenths of the way to the next item", kItemPixels * 0.6f, 30, 20, false, 2},
        {"a slow drag that ends four tenths of the way back", -kItemPixels * 0.4f, 30, 20, false, 2},
        {"a fast fling coasts first", kItemPixels * 0.5f, 4, 0, true, -1},
    };
    int focusChanges = 0;
    for (const auto& f : flings) {
        SCOPED_TRACE(f.what);
        const int before = Current();
        heard.clear();
        Fling(h, f.pixels, f.frames, f.hold);
        if (f.coasts) {
            EXPECT_GE(view->velocity.Length(), focus->minVelocityForSnap);
            h.Frames(5);
            EXPECT_FALSE(mover->Moving) << "no glide while the row is fast";
            EXPECT_TRUE(focus->inertiaWatchRoutine.IsRunning());
        } else {
            EXPECT_TRUE(mover->Moving) << "the glide begins at the release";
        }
        // The glide starts only once the row is under the snapping speed.
        float speedBeforeGlide = view->velocity.Length();
        // The speed is read before each frame, so on leaving the loop it is the speed the row had
        // going into the frame that started the glide. When the glide began at the release, the
        // loop body does not run.
        while (!mover->Moving && focus->inertiaWatchRoutine.IsRunning()) {
            speedBeforeGlide = view->velocity.Length();
            h.Frames(1);
        }
        if (f.coasts) {
            EXPECT_LT(speedBeforeGlide, focus->minVelocityForSnap);
        }
        const std::vector<float> track = Settle();
        // Positions are a quarter apart, so a row resting at 0.75 gives 3.
        const int target = f.restsOn >= 0 ? f.restsOn : int(std::lround(x() / 0.25f));
        ExpectRestingOn(target);
        if (f.coasts) {
            // The fling starts from item 2, so only item 4, the last one, satisfies this.
            EXPECT_GT(target, before + 1) << "a fling carries the row over more than one item";
        }
        // Eased out: the last steps of the glide are its smallest.
        ASSERT_GT(track.size(), 8u);
        const size_t n = track.size();
        // The final sample belongs to the row already at rest, so the late step is taken from the
        // two samples before it.
        const float early = std::abs(track[2] - track[1]), late = std::abs(track[n - 2] - track[n - 3]);
        EXPECT_LT(late, early + 1e-6f);
        if (target != before) {
            ++focusChanges;
            EXPECT_EQ(heard, std::vector<ScrollPoint*>{items[target]}) << "one focus change, to the new item";
        } else {
            EXPECT_TRUE(heard.empty()) << "back onto the same item: no focus event";
        }
    }
    // By the table, three of the four flings change the item; this makes sure that the branch
    // checking the focus event was really taken.
    EXPECT_GE(focusChanges, 2);
}

TEST_F(ScrollRowTest, AFingerThatCatchesTheCoastingRowAndLiftsStillLeavesItOnAnItem) {
    Fling(h, kItemPixels * 0.5f, 4, 0);
    h.Frames(12);
    ASSERT_TRUE(focus->inertiaWatchRoutine.IsRunning());
    // The press has to stop both the coasting and the watch that would have led to a snap. The
    // finger then lifts without having dragged, so the release itself must start the glide.
    h.Press({236, kRowY});  // on an item
    EXPECT_EQ(view->velocity, (Vec2{0, 0})) << "caught";
    EXPECT_FALSE(focus->inertiaWatchRoutine.IsRunning());
    h.Frames(3);
    h.Release();
    Settle();
    ExpectRestingOn(int(std::lround(x() / 0.25f)));
}

TEST_F(ScrollRowTest, FocusListenersHearTheNewItemAtTheStartOfAGlideAndTheItemIsFocusedAtItsEnd) {
    int gained = 0, lost = 0;
    Connection g = items[3]->OnFocus.Subscribe([&] { ++gained; });
    Connection l = items[0]->OnFocusLost.Subscribe([&] { ++lost; });
    focus->MoveTo(items[3]);
    // No frame has run since MoveTo, so the listeners must have been told inside the call.
    EXPECT_EQ(heard, std::vector<ScrollPoint*>{items[3]});
    EXPECT_FALSE(items[3]->IsFocused()) << "not before the glide ends";
    EXPECT_EQ(lost, 1) << "the old item lets go at once";
    EXPECT_FALSE(view->enabled()) << "a glide cannot be dragged";
    EXPECT_FALSE(h.Get<CanvasGroup>(kRow)->blocksRaycasts);
    // The glide's length in frames at 60 a second, rounded to the nearest: 0.5 s would give 30.
    const int frames = int(mover->settings.animationLength * 60 + 0.5f);
    // Stops one frame short of the end, where the item must still be unfocused; the three frames
    // after that carry the glide past its end with a little to spare.
    h.Frames(frames - 1);
    EXPECT_FALSE(items[3]->IsFocused());
    h.Frames(3);
    EXPECT_EQ(gained, 1);
    ExpectRestingOn(3);

    // To the item already focused, after the row drifted: glides back, no focus event.
    view->SetHorizontalNormalizedPosition(0.7f);
    heard.clear();
    focus->MoveTo(items[3]);
    Settle();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(gained, 1);
    ExpectRestingOn(3);

    // A jump focuses at once.
    focus->CenterAndFocus(items[1]);
    // Checked without running a frame, so position, focus and input must all be right when
    // CenterAndFocus returns.
    ExpectRestingOn(1);
}

TEST_F(ScrollRowTest, WithoutSnappingTheEndOfADragOnlyMovesTheFocus) {
    focus->snap = false;
    // Seven tenths of a step leaves the row near 0.175, closer to item 1 at 0.25 than to item 0,
    // but well off both.
    Fling(h, kItemPixels * 0.7f, 30, 20);
    for (int i = 0; i < 30; ++i, h.Frames(1)) ASSERT_FALSE(mover->Moving) << "nothing glides";
    EXPECT_GT(std::abs(x() - 0.25f), 0.02f) << "the row stays off the item";
    EXPECT_EQ(Current(), 1);
    EXPECT_TRUE(items[1]->IsFocused());
    EXPECT_EQ(Focused(), 1);
}

TEST_F(ScrollRowTest, TheWheelSnapsHalfASecondAfterItsLastNotch) {
    const Vec2 over{236, kRowY};
    h.Scroll(over, {0, -1});
    // The scroll range is the 3624-unit content less the 944-unit row, which is 2680.
    EXPECT_NEAR(x(), 400.f / 2680, 1e-4f) << "a notch is 400 units";
    h.RunSeconds(0.3);
    // Two notches come to 800 / 2680, about 0.30, so item 1 at 0.25 is the nearest. This notch
    // must also restart the wait: the check below comes 0.75 s after the first notch but only 0.45
    // s after the second.
    h.Scroll(over, {0, -1});
    EXPECT_TRUE(focus->scrolling);
    h.RunSeconds(0.45);
    EXPECT_FALSE(mover->Moving) << "still inside the quiet time after the second notch";
    h.RunSeconds(0.1);
    // The second half allows for a row that has already arrived on the item.
    EXPECT_TRUE(mover->Moving || x() == 0.25f);
    Settle();
    ExpectRestingOn(1);
}

TEST_F(ScrollRowTest, TheScrollbarMovesTheRowAndTheRowSnapsWhenTheFingerLeavesIt) {
    auto* bar = h.Get<Scrollbar>("Canvas/Screen/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->size(), 944.f / 3624, 1e-3f);
    const Vec2 onHandle = ScreenPointOf(*h.Find("Canvas/Screen/Bar/Handle"));
    // The handle travels the bar less its own width: 350 x (1 - 0.26) pixels for the row.
    const float travel = 350 * (1 - bar->size());
    h.Press(onHandle);
    // Six tenths of the handle's travel puts the row at 0.6, which is 0.1 from item 2 and 0.15
    // from item 3, so the release snaps it back to item 2.
    for (int i = 1; i <= 10; ++i) h.Move(onHandle + Vec2{travel * 0.6f * float(i) / 10, 0});
    EXPECT_NEAR(x(), 0.6f, 0.01f);
    h.Release();
    Settle();
    ExpectRestingOn(2);

    // A tap on the bar beside the handle jumps the row, which then snaps too.
    const Vec2 barEnd = ScreenPointOf(*h.Find("Canvas/Screen/Bar")) + Vec2{170, 0};
    h.Tap(barEnd);
    Settle();
    ExpectRestingOn(4);
}

TEST_F(ScrollRowTest, TheItemsLookFollowsItsDistanceToTheMiddle) {
    auto scale = [&](int i) { return items[i]->object()->transform.localScale.x; };
    auto alpha = [&](int i) { return h.Get<CanvasGroup>(kRow + "/Viewport/Content/Item" + std::to_string(i))->alpha; };
    auto on = [&](int i) { return items[i]->object()->GetComponent<FocusSwitch>()->OnSwitchState.Value(); };
    // The scene's effects: size 0.8..1 and opacity 0.55..1 within 0.3 of the middle; the switch under 0.1.
    const struct {
        float position;
        int item;
        float distance, scale, alpha;
        bool on;
    } looks[] = {
        {0.f, 0, 0.f, 1.f, 1.f, true},         {0.f, 1, 0.25f, 0.8333f, 0.625f, false},
        {0.125f, 0, 0.125f, 0.9167f, 0.8125f, false}, {0.05f, 0, 0.05f, 0.9667f, 0.925f, true},
        {0.125f, 2, 0.375f, 0.8f, 0.55f, false},   {0.62f, 2, 0.12f, 0.92f, 0.82f, false},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(std::to_string(l.position) + " item " + std::to_string(l.item));
        // The looks are read without a frame in between, so setting the position has to update the
        // distance and the effects at once. At distance 0.25 the scale is 1 - 0.2 × 0.25 / 0.3 =
        // 0.8333 and the opacity 1 - 0.45 × 0.25 / 0.3 = 0.625. Past 0.3 both stay at their
        // lowest, as the distance 0.375 shows.
        view->SetHorizontalNormalizedPosition(l.position);
        EXPECT_NEAR(items[l.item]->OnFocusDistanceChanged.Value(), l.distance, 1e-4f);
        EXPECT_NEAR(scale(l.item), l.scale, 1e-3f);
        EXPECT_NEAR(alpha(l.item), l.alpha, 1e-3f);
        EXPECT_EQ(on(l.item), l.on);
    }

    // The default range (0.3, 0.5, 1.0) with its curve, on an item's own point.
    Object* item4 = items[4]->object();
    auto* linear = item4->AddComponent<CanvasGroupFocusEffect>();
    auto* curved = item4->AddComponent<CanvasGroupFocusEffect>();
    curved->interpolation = MeboCore::EasingTypes::QuadraticIn;
    auto* clamped = item4->AddComponent<CanvasGroupFocusEffect>();
    clamped->interpolation = static_cast<MeboCore::EasingTypes>(99);  // not a curve: linear, and said so
    h.Frames(1);
    // Halfway through the range, at 0.15, the linear strength is 0.5 + 0.5 × 0.5 = 0.75, and the
    // quadratic one squares the half first: 0.5 + 0.5 × 0.25 = 0.625. From 0.3 outwards both hold
    // at 0.5.
    const struct {
        float distance, linear, curved;
    } strengths[] = {{0, 1, 1}, {0.15f, 0.75f, 0.625f}, {0.3f, 0.5f, 0.5f}, {0.45f, 0.5f, 0.5f}};
    for (const auto& s : strengths) {
        // Item 4 sits at position 1, so this puts the row exactly that distance from it.
        view->SetHorizontalNormalizedPosition(1 - s.distance);
        EXPECT_NEAR(linear->effectStrength, s.linear, 1e-4f) << s.distance;
        EXPECT_NEAR(curved->effectStrength, s.curved, 1e-4f) << s.distance;
        EXPECT_NEAR(clamped->effectStrength, s.linear, 1e-4f) << s.distance;
    }
}

TEST_F(ScrollRowTest, DistancesAlongARowAreSignedAndTheCentringHandlesAContentThatCannotScroll) {
    EXPECT_NEAR(items[1]->DistanceToPosition({0.1f, 0.9f}), -0.15f, 1e-4f) << "left of the item: negative";
    EXPECT_NEAR(items[1]->DistanceToPosition({0.4f, 0.1f}), 0.15f, 1e-4f) << "the vertical position is ignored";
    view->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_TRUE(items[1]->LeftOfFocus());
    EXPECT_TRUE(items[3]->RightOfFocus());
    // The focus position less the item's, 0.5 - 0.25, so an item left of the middle gives a
    // positive difference.
    EXPECT_NEAR(items[1]->DifferenceToFocus().x, 0.25f, 1e-4f);
    EXPECT_EQ(items[1]->DifferenceToFocus().y, 0.f) << "the axis the row does not scroll";
    EXPECT_EQ(focus->FindNearest(), items[2]);

    Object* content = h.Find(kRow + "/Viewport/Content");
    // Switched off first, as the fitter would otherwise set the content's width again and undo the
    // size given below.
    content->GetComponent<ContentSizeFitter>()->SetEnabled(false);
    content->transform.sizeDelta = {900, 1100};  // narrower than the 944 row
    h.Frames(1);
    auto* controller = h.Get<ScrollRectController>(kRow);
    // The content is 44 units narrower than the row, so there is no scroll range to divide by, and
    // the answer must be a plain 0.
    const Vec2 centred = controller->GetCenteredNormalizedPosition(items[2]->object());
    EXPECT_EQ(centred.x, 0.f);
    EXPECT_EQ(centred.y, 0.f);
}

TEST_F(ScrollRowTest, WhenTheRowChangesSizeItStaysCentredOnItsItem) {
    focus->CenterAndFocus(items[2]);
    Object* row = h.Find(kRow);
    row->transform.sizeDelta = {700, 1100};
    h.Frames(2);
    const Vec2 centre = ScreenPointOf(*row);
    const Vec2 item = ScreenPointOf(*items[2]->object());
    // Measured on the screen, since a normalised position alone would not show whether the item is
    // really in the middle after the resize.
    EXPECT_NEAR(item.x, centre.x, 0.5f) << "the focused item is in the middle of the narrower row";
    EXPECT_NEAR(items[2]->ScrollPosition().x, x(), 1e-4f) << "its place was recomputed";
    EXPECT_NEAR(items[2]->OnFocusDistanceChanged.Value(), 0, 1e-4f);
    // Moves to an item that was not in focus during the resize, to show that its place was
    // recomputed too.
    focus->MoveTo(items[4]);
    Settle();
    EXPECT_NEAR(ScreenPointOf(*items[4]->object()).x, centre.x, 0.5f);
}

TEST_F(ScrollRowTest, ARowDestroyedInTheMiddleOfAGlideLeavesNothingRunning) {
    focus->MoveTo(items[4]);
    // Counted after MoveTo, when the glide's tween is already out of the pool, so its return shows
    // as exactly one more. An unchanged count would mean that the tween was still held after the
    // row had gone.
    const size_t pooled = MeboCore::Tween::pooledCount();
    h.Frames(3);
    ASSERT_TRUE(mover->Moving);
    Object::Destroy(h.Find(kRow));
    h.Frames(30);
    EXPECT_EQ(MeboCore::Tween::pooledCount(), pooled + 1) << "the glide went back to the pool";
}

}  // namespace
