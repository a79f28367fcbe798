// The whisk: where a drag puts it, and the batter's stages every 50 drag events up to the
// flavour panel.
#include "GamePlayTestSupport.h"
#include "engine/anim/Animator.h"

namespace gptest {
namespace {

// Drives the whisk in two ways: real pointer drags to check where it goes, and drag events handed
// straight to it to count exactly when the batter changes. The fixture brings the scene to the
// point where the whisk takes touches, and both tests start there. The stage test then follows the
// count through 50, 100 and 150 events, and after the last one times the table, the whisk and the
// tick against a single moment until the flavour row has settled.
struct MixingTest : GamePlayFixture {
    Object* whisk = nullptr;
    Whiper* whiper = nullptr;
    // The whisk in the bowl and ready: the ingredients' six events (the dragging itself is
    // the ingredient tests' business), then its drop.
    void SetUp() override {
        ASSERT_TRUE(Open());
        for (int n = 0; n < GamePlayManager::NUMBER_OF_BOWL_INGREDIENTS; ++n) Ingredient::OnAddIngredient.Raise();
        whisk = gm()->item_whiper.get();
        ASSERT_NE(whisk, nullptr);
        whiper = whisk->GetComponent<Whiper>();
        // The whisk can't be used while it drops in, so a test starting earlier would drag
        // something that isn't interactable yet.
        ASSERT_TRUE(h.RunUntil([this] { return whiper->interactable; }, 2));
    }
    // The screen point at local x in the whisk's parent, on its current height.
    engine::Vec2 AtParentX(float x) {
        // A throwaway object lets the engine turn the parent's local x into a screen point. It has
        // no size, so the point doesn't depend on its extent.
        Object* mark = Object::Create("Mark", whisk->parent());
        mark->transform.SetSize({0, 0});
        mark->transform.SetLocalPosition({x, whisk->transform.localPosition().y, 0});
        const engine::Vec2 at = engine::ScreenPointOf(*mark);
        Object::Destroy(mark);
        return at;
    }
    // Calls the handler directly, so the count is exact and no frame passes between events. The
    // pointer stays where the whisk was at the start of the call.
    void DragEvents(int count) {
        engine::PointerEventData e;
        e.position = ScreenPointOf(*whisk);
        for (int i = 0; i < count; ++i) whiper->OnDrag(e);
    }
};

TEST_F(MixingTest, TheWhiskFollowsThePointerClampedToItsBowlAndTilts) {
    // The whisk goes to half the pointer's x, held within 125 either side: 100 gives 50, while 400
    // would give 200 and stops at 125. The tilt is the whisk's x over -10, so 50 tilts it by -5.
    const struct {
        float pointerX, whiskX;
    } cases[] = {{0, 0}, {100, 50}, {-180, -90}, {250, 125}, {-250, -125}, {400, 125}, {-2000, -125}};
    for (const auto& c : cases) {
        // Each drag starts from wherever the previous case left the whisk.
        h.Drag(engine::ScreenPointOf(*whisk), AtParentX(c.pointerX), 0.1);
        EXPECT_NEAR(whisk->transform.localPosition().x, c.whiskX, 0.5) << c.pointerX;
        EXPECT_NEAR(whisk->transform.localRotation, c.whiskX / -10, 0.05) << c.pointerX;
    }
    EXPECT_EQ(gm()->currentMix, 0) << "a few drags are no stage yet";
}

TEST_F(MixingTest, EveryFiftiethDragEventRaisesAStageAndTheThirdEndsTheMixing) {
    Character* character = gm()->characterAnim.get();
    ASSERT_NE(character, nullptr);
    auto reaction = [&] { return character->animator ? character->animator->CurrentStateName() : ""; };

    DragEvents(19);
    EXPECT_EQ(sounds.Count("MixingLoopable"), 0);
    // That makes 49 events in all, with the loop sound at the 20th and 40th.
    DragEvents(30);
    EXPECT_EQ(sounds.Count("MixingLoopable"), 2) << "one every 20th event";
    h.Frames(1);
    EXPECT_EQ(gm()->currentMix, 0) << "the 49th event changes nothing";
    EXPECT_NE(reaction(), "Yawn");
    EXPECT_EQ(whisk->parent(), gm()->mixes[0].get());

    DragEvents(1);
    h.Frames(2);
    EXPECT_EQ(gm()->currentMix, 1);
    EXPECT_EQ(reaction(), "Yawn") << "the first stage makes the character yawn";
    EXPECT_EQ(whisk->parent(), gm()->mixes[1].get()) << "the whisk moves on with the batter";
    EXPECT_TRUE(Active(gm()->mixes[1].get()));
    // The stage handle tests false once its object is destroyed, so the wait has to outlast that
    // half second.
    h.RunSeconds(0.6);
    EXPECT_FALSE(gm()->mixes[0]) << "the old stage goes half a second later";

    DragEvents(50);
    h.Frames(1);
    EXPECT_EQ(gm()->currentMix, 2);
    EXPECT_EQ(state(), State::IngredientsMixture);
    EXPECT_FALSE(sounds.Has("SuccessV"));

    Object* table = gm()->table.get();
    const engine::Vec3 tableAt = table->transform.localPosition();
    DragEvents(50);
    // No frame has run since the 150th event, so this is its exact time, and the checks that
    // follow show that the stage, state and sounds change inside the event itself.
    const double doneAt = engine::Time::time();
    EXPECT_EQ(gm()->currentMix, 3);
    EXPECT_EQ(state(), State::CakeBeforeOven);
    EXPECT_TRUE(sounds.Has("SuccessV"));
    EXPECT_TRUE(sounds.Has("VSuccess_0"));
    EXPECT_FALSE(PlayTakesTaps());
    Object* holder = h.Find(kScreen + "/vIconParent");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 1);
    auto* icon = holder->GetChild(0)->GetComponent<engine::Animator>();
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->speed, 1.5f);

    // The table waits a second, then goes to the panel layout; the whisk then flies off.
    h.RunUntil([&] { return table->transform.localPosition().y != tableAt.y; }, 2);
    EXPECT_NEAR(engine::Time::time() - doneAt, 1.0, 2 * kFrame);
    // About 1.5 s after the last event; the next wait takes it to about 1.8 s, so the whisk must
    // leave between the two.
    h.RunSeconds(0.5);
    EXPECT_NE(whisk->parent(), nullptr);
    EXPECT_TRUE(whiper->interactable) << "it stays in the bowl while the table moves";
    h.RunSeconds(0.3);
    EXPECT_FALSE(whiper->interactable) << "then flies off";
    h.RunUntil([&] { return !h.Find(kScreen + "/vIconParent"); }, 3);
    EXPECT_NEAR(engine::Time::time() - doneAt, 2.0, 2 * kFrame) << "the tick is gone after 2 s";
    ASSERT_TRUE(RowSettled());
    EXPECT_FALSE(gm()->item_whiper) << "the whisk is gone";
    EXPECT_EQ(h.Find(kContent)->childCount(), 12) << "the flavour panel";
    EXPECT_EQ(GamePlayManager::CurrentPanelIndex(), 0);
}

}  // namespace
}  // namespace gptest
