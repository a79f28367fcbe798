// Play pressed while mixing skips to the flavours, wherever the child got to; the button
// takes no second tap and comes back only when the next step is ready.
#include "GamePlayTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"

namespace gptest {
namespace {

using PlayButtonTest = GamePlayFixture;

// Gives the name of the state the play button's animator is in, so a test can tell the hidden look
// ("Disappear") from the shown one ("Appear"). Without an animator it gives an empty string, so
// the comparison fails instead of the test crashing.
std::string PlayLook(engine::Harness& h) {
    auto* animator = h.Get<engine::Animator>(kScreen + "/PlayButtonHolder");
    return animator ? animator->CurrentStateName() : "";
}

// The cases run in one harness, each opening the scene anew. The switch brings the mixing to its
// starting point, and everything after it is common to the cases: wherever the child got, play
// must lead to the same plain batter, panel and state.
TEST_F(PlayButtonTest, PlayWhileMixingSkipsToPlainBatterWhereverTheChildGot) {
    // How far the mixing got when play is pressed.
    enum class Got { Nothing, ThreeIngredients, InTheMiddleOfAnEgg, WhiskIn, WhiskAtStageOne };
    const struct {
        Got got;
        const char* name;
    } cases[] = {{Got::Nothing, "nothing yet"},
                 {Got::ThreeIngredients, "three ingredients"},
                 {Got::InTheMiddleOfAnEgg, "an egg on its way"},
                 {Got::WhiskIn, "the whisk in"},
                 {Got::WhiskAtStageOne, "the whisk at stage 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open());
        // The recorder is shared by the cases. Without this, First("MixtureAddFlavour") could find
        // an earlier case's sound and prove nothing about this one.
        sounds.Clear();
        switch (c.got) {
            case Got::Nothing:
                break;
            case Got::ThreeIngredients:
                ASSERT_TRUE(AddIngredients(3));
                break;
            case Got::InTheMiddleOfAnEgg:
                // The drag has ended but the egg's animation is still running. The assertion makes
                // sure the lock is set before play is pressed, so that finding it cleared
                // afterwards means something.
                h.Drag(kIngredients + "/Egg1", kSilhouettes + "/Egg", 0.6);
                ASSERT_TRUE(Ingredient::isDoingAnimation);
                break;
            case Got::WhiskIn:
            case Got::WhiskAtStageOne:
                // Raising the event stands in for dragging each ingredient to the bowl. Once the
                // full number is counted, the whisk takes touches within two seconds.
                for (int n = 0; n < GamePlayManager::NUMBER_OF_BOWL_INGREDIENTS; ++n)
                    Ingredient::OnAddIngredient.Raise();
                ASSERT_TRUE(h.RunUntil([&] { return gm()->item_whiper->GetComponent<Whiper>()->interactable; }, 2));
                if (c.got == Got::WhiskAtStageOne) {
                    h.Drag(At(kBowl + "/Mix0/Whisk"), At(kBowl + "/Mix0/Whisk") + engine::Vec2{120, 0}, 55 * kFrame);
                    h.Frames(1);
                    ASSERT_EQ(gm()->currentMix, 1);
                }
                break;
        }
        // These are taken before the tap because play removes the objects. A Ref turns false once
        // its object is gone, which is what the checks further down read; a raw pointer could not
        // tell.
        engine::Ref<Object> whisk = gm()->item_whiper;
        engine::Ref<Object> stage0 = gm()->mixes[0], stage1 = gm()->mixes[1], stage2 = gm()->mixes[2];

        ASSERT_TRUE(h.Tap(kPlay));
        h.Frames(1);
        const Played* skip = sounds.First("MixtureAddFlavour");
        ASSERT_NE(skip, nullptr);
        EXPECT_FLOAT_EQ(skip->pitch, 0.6f);
        EXPECT_EQ(state(), State::CakeBeforeOven);
        EXPECT_EQ(gm()->currentMix, 3);
        EXPECT_FALSE(h.Find(kIngredients));
        EXPECT_FALSE(Ingredient::isDoingAnimation) << "nothing stays locked";
        // The whisk may be gone already or still be flying off, and both are accepted. Only a
        // whisk that still exists has to refuse touches.
        Whiper* w = whisk ? whisk->GetComponent<Whiper>() : nullptr;
        if (w) {
            EXPECT_FALSE(w->interactable) << "the whisk is taken away";
        }

        // The plain batter fades in, and drags on a whisk still flying off change nothing.
        Object* batter = gm()->mixes[3].get();
        ASSERT_TRUE(Active(batter));
        if (w) {
            // The handler is called directly, so the drags reach the whisk even though it is no
            // longer interactable. If they still counted as mixing, currentMix would not stay at
            // 3.
            engine::PointerEventData e;
            for (int i = 0; i < 150; ++i) w->OnDrag(e);
        }
        // The extra frame lets the half-second fade reach its last value, as the alpha is compared
        // with 1.
        h.RunSeconds(0.5 + kFrame);
        EXPECT_FLOAT_EQ(batter->GetChild(0)->GetComponent<engine::Image>()->color.a, 1);
        EXPECT_EQ(gm()->currentMix, 3);
        EXPECT_FALSE(stage0 || stage1 || stage2) << "the stages before the plain batter go";
        EXPECT_FALSE(sounds.Has("SuccessV")) << "a skipped mixing ends without the tick";
        ASSERT_TRUE(RowSettled());
        EXPECT_EQ(GamePlayManager::CurrentPanelIndex(), 0);
        EXPECT_EQ(h.Find(kContent)->childCount(), 12);
        EXPECT_FALSE(whisk) << "the whisk is gone by the time the flavours are in";
        EXPECT_EQ(state(), State::CakeBeforeOven);
    }
}

// A second tap right after the first is no second press, and the button waits hidden until a
// flavour is on the batter, then comes back as "next".
TEST_F(PlayButtonTest, APressedPlayTakesNoSecondTapAndComesBackWithTheFirstFlavour) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(PlayTakesTaps());
    ASSERT_TRUE(h.Tap(kPlay));
    // Counting the skip's sound shows whether the second tap was taken: two presses would play it
    // twice.
    ASSERT_TRUE(h.Tap(kPlay));
    h.Frames(1);
    EXPECT_EQ(sounds.Count("MixtureAddFlavour"), 1);
    EXPECT_FALSE(PlayTakesTaps());
    ASSERT_TRUE(RowSettled());
    // Waiting on after the row has settled rules out a button that comes back late by itself.
    h.RunSeconds(0.5);
    EXPECT_FALSE(PlayTakesTaps()) << "no play before a flavour";
    EXPECT_EQ(PlayLook(h), "Disappear");
    ASSERT_TRUE(h.Tap(kPlay));
    h.Frames(1);
    EXPECT_EQ(state(), State::CakeBeforeOven);
    EXPECT_FALSE(gm()->bakingPan->activeSelf()) << "a tap on the hidden button does nothing";

    ApplyFlavour(0);
    EXPECT_TRUE(PlayTakesTaps());
    EXPECT_EQ(PlayLook(h), "Appear");
    auto* image = h.Get<engine::Image>(kPlay);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->sprite && gm()->next_static);
    EXPECT_EQ(image->sprite->name, gm()->next_static->name) << "the play button now says next";

    // The same double tap on the button's second use. After the wait the bowl must be ready for a
    // touch and the button hidden again.
    ASSERT_TRUE(h.Tap(kPlay));
    ASSERT_TRUE(h.Tap(kPlay));
    h.RunSeconds(1.2);
    EXPECT_FALSE(PlayTakesTaps());
    EXPECT_TRUE(BowlTakesTouch()) << "one pour ready, not two";
    EXPECT_EQ(PlayLook(h), "Disappear");
}

}  // namespace
}  // namespace gptest
