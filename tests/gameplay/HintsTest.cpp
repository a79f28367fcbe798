// The hint hand in the kitchen: after a spell without a touch it shows the step the child is
// at with the right piece and target; a touch stops it at once; it never starts while the
// kitchen is busy or the screen loader changes scenes; and it comes back after the next spell.
#include "engine/anim/Tween.h"
#include "frame/HintHand.h"
#include "engine/platform/Screen.h"
#include "frame/ScreenLoader.h"
#include "frame/WindowManager.h"
#include "tests/gameplay/GamePlayTestSupport.h"

using namespace gptest;
using engine::Vec2;
using MeboCore::HintHand;
using MeboCore::HintStep;
using Gesture = HintStep::Gesture;

namespace {

// The waits below are written relative to this value: a little short of it, where the hand must
// still be away, then on to a little past it, where it must have come.
constexpr double kIdle = HintHand::IDLE_SECONDS;

// Searches the root objects of the active scene afresh on each call, so no pointer is kept across
// a scene load. Returns null when there is no scene or no root carries the hand.
HintHand* Hint() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (const Object* root : scene->GetRootObjects())
        if (auto* hint = root->GetComponent<HintHand>()) return hint;
    return nullptr;
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Gives 0 for a missing or inactive hand, so callers can compare the alpha without checking first.
float HandAlpha() {
    HintHand* hint = Hint();
    const Object* hand = hint ? hint->hand.get() : nullptr;
    return Active(hand) ? ColorOf(hand).a : 0.f;
}

struct HintsTest : GamePlayFixture {
    // Runs until the hand shows a step; false when it does not within `seconds`.
    bool AwaitHint(double seconds = kIdle + 2) {
        // Stops in the first frame that shows the hand, so the waits that follow a call count from
        // the start of the hint.
        return h.RunUntil([] { return Hint() && Hint()->Showing(); }, seconds);
    }
    // A tap on the wall where nothing of the kitchen takes it.
    void TouchTheWall() { h.Tap(Vec2{float(engine::Screen::width()) * 0.5f, 40}); }
};

// Follows one whole showing in time: the wait, the appearance on the egg, the travel, the
// disappearance and the next wait. The hand has to come between kIdle - 0.5 and kIdle + 1 seconds.
TEST_F(HintsTest, StartsAfterTheIdleTimeAndDragsTheFirstMissingIngredientToItsSilhouette) {
    ASSERT_TRUE(Open());
    ASSERT_NE(Hint(), nullptr);
    h.RunSeconds(kIdle - 0.5);
    EXPECT_FALSE(Hint()->Showing()) << "the hand waits for the whole idle time";
    ASSERT_TRUE(AwaitHint(1.5));
    const HintStep& step = Hint()->shown();
    EXPECT_EQ(step.gesture, Gesture::Drag);
    EXPECT_EQ(step.piece.get(), h.Find(kIngredients + "/Egg1"));
    EXPECT_EQ(step.target.get(), h.Find(kSilhouettes + "/Egg"));

    // It appears on the egg, then travels to the egg's place in the bowl.
    const Vec2 egg = At(kIngredients + "/Egg1"), silhouette = At(kSilhouettes + "/Egg");
    h.RunSeconds(0.4);
    EXPECT_GT(HandAlpha(), 0.9f);
    EXPECT_LT(Distance(Hint()->FingertipOnScreen(), egg), 4.f);
    float last = Distance(Hint()->FingertipOnScreen(), silhouette);
    // Five samples 0.3 seconds apart, each strictly nearer than the one before, so a hand that
    // stops or turns back on the way fails. Together with the 0.4 seconds above, the hand has
    // about 1.9 seconds to arrive.
    for (int n = 0; n < 5; ++n) {
        h.RunSeconds(0.3);
        const float now = Distance(Hint()->FingertipOnScreen(), silhouette);
        EXPECT_LT(now, last) << "step " << n;
        last = now;
    }
    EXPECT_LT(last, 4.f);
    // It shows the step once and goes; the wait starts again.
    ASSERT_TRUE(h.RunUntil([] { return !Hint()->Showing(); }, 3));
    // Showing() turns false before the hand object is gone; these frames let it fade out and
    // become inactive.
    h.Frames(20);
    EXPECT_FALSE(Active(Hint()->hand.get()));
    EXPECT_TRUE(AwaitHint());
}

TEST_F(HintsTest, ATouchStopsItAtOnceAndItComesBackAfterTheNextIdleSpell) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(AwaitHint());
    h.RunSeconds(0.8);  // in mid-drag
    const Vec2 before = Hint()->FingertipOnScreen();
    // Presses without lifting, so the next checks see the state while the finger is still down.
    h.Press(Vec2{float(engine::Screen::width()) * 0.5f, 40});
    EXPECT_FALSE(Hint()->Showing()) << "stopped in the frame of the touch";
    EXPECT_EQ(Hint()->idleSeconds(), 0.f);
    h.Release();
    h.Frames(3);
    EXPECT_LT(Distance(Hint()->FingertipOnScreen(), before), 1.f) << "it stays where it was and fades";
    EXPECT_LT(HandAlpha(), 0.9f);
    h.RunSeconds(0.3);
    EXPECT_FALSE(Active(Hint()->hand.get()));

    // A finger kept down is not idle either.
    h.Press(Vec2{float(engine::Screen::width()) * 0.5f, 40});
    h.RunSeconds(kIdle + 1);
    EXPECT_FALSE(Hint()->Showing());
    h.Release();
    // Held time must not count: if it did, the hand would come right after the release, since the
    // finger was down for longer than a whole spell.
    h.RunSeconds(kIdle - 0.5);
    EXPECT_FALSE(Hint()->Showing());
    ASSERT_TRUE(AwaitHint(1.5));
    // No ingredient went in meanwhile, so the hint is the first egg again.
    EXPECT_EQ(Hint()->shown().piece.get(), h.Find(kIngredients + "/Egg1"));
}

// Each lock is held for longer than a whole spell, then lifted, and the hand must still wait a
// full spell from there. A count that merely paused or ran on during the lock would bring it too
// early.
TEST_F(HintsTest, NeverStartsDuringALockOrASceneChangeAndWaitsAFullSpellAfterIt) {
    ASSERT_TRUE(Open());
    MeboCore::WindowManager& windows = *MeboCore::WindowManager::instance;
    // A pair of actions that put the kitchen into a busy state and take it out again. They return
    // void, which the ASSERT macros need inside a lambda.
    struct Lock {
        const char* name;
        std::function<void()> begin, end;
    };
    const Lock locks[] = {
        {"ingredient animating", [] { Ingredient::isDoingAnimation = true; }, [] { Ingredient::isDoingAnimation = false; }},
        {"screen loader sliding", [] { MeboCore::ScreenLoader::IsLoadingScreen = true; },
         [] { MeboCore::ScreenLoader::IsLoadingScreen = false; }},
        {"a window open", [&] { ASSERT_NE(windows.OpenWindow("ForParents"), nullptr); }, [&] { h.Back(); }},
        {"the parental gate open", [&] { windows.OpenPerentalControlWithAction([] {}); }, [&] { h.Back(); }},
    };
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.name);
        // Sets the idle count back, so no lock inherits time from the case before it.
        TouchTheWall();
        lock.begin();
        bool started = false;
        // Looks after every single frame and keeps the result, so a hand that shows briefly and
        // goes again is caught as well.
        for (int n = 0; n < int((kIdle + 3) / kFrame); ++n) {
            h.Frames(1);
            started |= Hint()->Showing();
        }
        lock.end();
        // A window closed with Back may take some frames to go, so the spell is measured from when
        // none is active. The locks that only set a flag pass here at once.
        ASSERT_TRUE(h.RunUntil([&] { return !windows.GetActiveWindow(); }, 2));
        EXPECT_FALSE(started);
        h.RunSeconds(kIdle - 0.7);
        EXPECT_FALSE(Hint()->Showing()) << "the spell counts from the end of the lock";
        EXPECT_TRUE(AwaitHint(1.7));
    }

    // Play skips to the flavours: the table moves and the row glides in. The hand waits a whole
    // spell after the row has settled.
    TouchTheWall();
    ASSERT_TRUE(h.Tap(kPlay));
    bool startedEarly = false;
    ASSERT_TRUE(h.RunUntil([&] {
        startedEarly |= Hint()->Showing();
        // RowIsIn looks only at positions, which a tween can reach before it has ended, so the
        // drawer must also have stopped tweening.
        return RowIsIn() && !engine::Tweens::IsTweening(gm()->drawer.get());
    }, 6));
    EXPECT_FALSE(startedEarly);
    h.RunSeconds(kIdle - 0.5);
    EXPECT_FALSE(Hint()->Showing());
    EXPECT_TRUE(AwaitHint(1.5));
}

// Each step of the loop: what the child does to reach it, and the piece and target the hand uses.
struct StepCase {
    const char* name;
    // Carries on from the state the previous step left behind, so the cases work only in their
    // listed order.
    std::function<bool(HintsTest&)> reach;
    Gesture gesture;
    // Looked up when the hint is showing, because thumbnails, for one, do not exist yet when the
    // table is built.
    std::function<Object*(HintsTest&)> piece, target;
};

Object* Path(HintsTest& t, const std::string& path) { return t.h.Find(path); }
// For the gestures without a target; its null has to match an empty target in the shown step.
Object* None(HintsTest&) { return nullptr; }

// Plays one cupcake from the first egg to the sprinkles and waits for the hint at every stop. The
// steps repeat the fixture's longer walks in smaller parts, so that a hint can be checked between
// pouring and baking, for example.
TEST_F(HintsTest, EachStepShowsItsOwnPieceAndTarget) {
    const std::vector<StepCase> steps = {
        {"first ingredient", [](HintsTest& t) { return t.Open(); }, Gesture::Drag,
         [](HintsTest& t) { return Path(t, kIngredients + "/Egg1"); },
         [](HintsTest& t) { return Path(t, kSilhouettes + "/Egg"); }},
        {"an ingredient still missing", [](HintsTest& t) { return t.AddIngredients(3); }, Gesture::Drag,
         [](HintsTest& t) { return Path(t, kIngredients + "/Sugar"); },
         [](HintsTest& t) { return Path(t, kSilhouettes + "/Sugar"); }},
        {"whisk", [](HintsTest& t) {
             // Eggs and butter are in by now; indices 3, 4 and 5 add sugar, flour and milk, which
             // brings the whisk.
             for (int n = 3; n < 6; ++n)
                 if (!t.AddIngredient(kAllIngredients[n])) return false;
             return true;
         },
         Gesture::Wiggle, [](HintsTest& t) { return t.gm()->item_whiper.get(); }, None},
        {"flavour", [](HintsTest& t) { return t.SkipToFlavours(); }, Gesture::Drag,
         [](HintsTest& t) { return t.Thumbnail(0)->object(); },
         [](HintsTest& t) { return t.gm()->mixes[3].get(); }},
        {"next after a flavour", [](HintsTest& t) { return t.ApplyFlavour(0), true; }, Gesture::Tap,
         [](HintsTest& t) { return Path(t, kPlay); }, None},
        {"pour", [](HintsTest& t) {
             return t.h.Tap(kPlay) && t.h.RunUntil([&t] { return t.BowlTakesTouch(); }, 3);
         },
         Gesture::Drag, [](HintsTest& t) { return Path(t, kBowl); },
         [](HintsTest& t) { return Path(t, kTable + "/BowlTarget"); }},
        {"oven", [](HintsTest& t) {
             return t.h.Drag(kBowl, kTable + "/BowlTarget", 0.8) && t.h.RunUntil([&t] { return t.PanTakesTouch(); }, 6);
         },
         Gesture::Drag, [](HintsTest& t) { return Path(t, kTable + "/Pan"); },
         [](HintsTest& t) { return Path(t, kOven + "/Inside/PanTarget"); }},
        {"a panel", [](HintsTest& t) {
             return t.h.Drag(kTable + "/Pan", kOven + "/Inside/PanTarget", 1) &&
                    t.h.RunUntil([&t] { return t.state() == State::CakeAfterOven; }, 4) && t.RowSettled(10);
         },
         Gesture::Drag, [](HintsTest& t) { return t.Thumbnail(0)->object(); },
         [](HintsTest& t) { return Path(t, kCupCake + "/Cup"); }},
        {"next after a panel is used", [](HintsTest& t) {
             t.PullOnto(0, kCupCake + "/Cup");
             return t.h.RunUntil([&t] { return t.PlayTakesTaps(); }, 3);
         },
         Gesture::Tap, [](HintsTest& t) { return Path(t, kPlay); }, None},
        {"plates", [](HintsTest& t) { return t.NextPanel(); }, Gesture::Drag,
         [](HintsTest& t) { return t.Thumbnail(0)->object(); }, [](HintsTest& t) { return Path(t, kCupCake + "/Plate"); }},
        {"frostings", [](HintsTest& t) { return t.NextPanel(); }, Gesture::Drag,
         [](HintsTest& t) { return t.Thumbnail(0)->object(); },
         [](HintsTest& t) { return Path(t, kCupCake + "/Frosting"); }},
        {"sprinkles on a bare cake", [](HintsTest& t) { return t.NextPanel(); }, Gesture::Drag,
         [](HintsTest& t) { return t.Thumbnail(0)->object(); }, [](HintsTest& t) { return Path(t, kCupCake + "/Cake"); }},
    };
    for (const StepCase& c : steps) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.reach(*this));
        // Allows more than the usual margin, as a step may be reached while something still moves,
        // and the spell starts only after that.
        ASSERT_TRUE(AwaitHint(kIdle + 6));
        const HintStep& step = Hint()->shown();
        EXPECT_EQ(step.gesture, c.gesture);
        Object* piece = c.piece(*this);
        // Without this, a path that finds nothing would equal a hint with no piece, and the
        // comparison below would pass.
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(step.piece.get(), piece);
        EXPECT_EQ(step.target.get(), c.target(*this));
        h.RunSeconds(0.4);
        EXPECT_LT(Distance(Hint()->FingertipOnScreen(), HintHand::ScreenPointOf(*piece)), 4.f);
        if (c.gesture == Gesture::Drag) {
            const Vec2 target = HintHand::ScreenPointOf(*step.target);
            const float start = Distance(Hint()->FingertipOnScreen(), target);
            h.RunSeconds(1.0);
            // From 300 pixels away at the first reading, the fingertip must be less than 150 away
            // one second later. Taps and wiggles have no target to approach.
            EXPECT_LT(Distance(Hint()->FingertipOnScreen(), target), start * 0.5f);
        }
        TouchTheWall();  // the hand goes before the child takes the step
        EXPECT_FALSE(Hint()->Showing());
    }
}

// Calm is a matter of looks only: the button is smaller and fainter but still takes taps. Five
// ingredients leave it so, and the sixth brings scale and alpha to 1.
TEST_F(HintsTest, ThePlayButtonStaysCalmUntilTheSixIngredientsAreIn) {
    ASSERT_TRUE(Open());
    Object* play = h.Find(kPlay);
    ASSERT_NE(play, nullptr);
    h.Frames(3);
    EXPECT_TRUE(gm()->PlayButtonCalm());
    EXPECT_NEAR(play->transform.localScale.x, GamePlayManager::CALM_PLAY_SCALE, 1e-3f);
    EXPECT_NEAR(ColorOf(play).a, GamePlayManager::CALM_PLAY_ALPHA, 1e-3f);
    EXPECT_TRUE(PlayTakesTaps()) << "still there to skip the mixing";
    ASSERT_TRUE(AddIngredients(5));
    EXPECT_TRUE(gm()->PlayButtonCalm());
    ASSERT_TRUE(AddIngredient(kAllIngredients[5]));
    // Gives the button time to reach its full size and opacity before they are measured.
    h.RunSeconds(0.5);
    EXPECT_FALSE(gm()->PlayButtonCalm());
    EXPECT_NEAR(play->transform.localScale.x, 1, 1e-3f);
    EXPECT_NEAR(ColorOf(play).a, 1, 1e-3f);
}

}  // namespace
