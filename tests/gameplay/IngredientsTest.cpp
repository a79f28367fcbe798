// The six ingredients going into the bowl: silhouettes, the shared target size, the snap while
// the finger is down, and the whisk coming in after the last one.
#include "GamePlayTestSupport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace gptest {
namespace {

using IngredientsTest = GamePlayFixture;

engine::Vec2 SilhouetteColliderSize(engine::Harness& h, const char* target) {
    auto* box = h.Get<engine::BoxCollider2D>(kSilhouettes + "/" + target);
    return box ? box->size : engine::Vec2{-1, -1};
}

TEST_F(IngredientsTest, TheSixthIngredientBringsTheWhiskAndTheEggsShareTheirContents) {
    ASSERT_TRUE(Open());
    Object* whisk = h.Find(kBowl + "/Mix0/Whisk");
    ASSERT_NE(whisk, nullptr);

    ASSERT_TRUE(AddIngredient(kAllIngredients[0]));
    EXPECT_TRUE(Active(h.Find(kBowl + "/Mix0/Egg1"))) << "the first egg shows the one-egg contents";
    EXPECT_FALSE(Active(h.Find(kBowl + "/Mix0/Egg2")));
    ASSERT_TRUE(AddIngredient(kAllIngredients[1]));
    EXPECT_FALSE(Active(h.Find(kBowl + "/Mix0/Egg1"))) << "the second egg swaps to the two-egg contents";
    EXPECT_TRUE(Active(h.Find(kBowl + "/Mix0/Egg2")));
    for (int n = 2; n < 5; ++n) ASSERT_TRUE(AddIngredient(kAllIngredients[n])) << kAllIngredients[n].name;
    h.Frames(2);

    EXPECT_EQ(gm()->ingredientsAddCount, 5);
    EXPECT_FALSE(sounds.Has("Beater")) << "the fifth ingredient brings nothing";
    EXPECT_FALSE(whisk->activeSelf());
    EXPECT_NE(h.Find(kIngredients), nullptr);

    ASSERT_TRUE(h.Drag(kIngredients + "/Milk", kSilhouettes + "/Milk", 0.6));
    ASSERT_TRUE(h.RunUntil([&] { return sounds.Has("Beater"); }, 4));
    const double cameAt = engine::Time::time();
    EXPECT_EQ(sounds.Count("Beater"), 1);
    h.Frames(1);
    EXPECT_EQ(h.Find(kIngredients), nullptr) << "the ingredients container goes";
    ASSERT_TRUE(whisk->activeSelf());
    auto* whiper = whisk->GetComponent<Whiper>();
    ASSERT_NE(whiper, nullptr);
    EXPECT_FALSE(whiper->interactable) << "not while it drops in";

    ASSERT_TRUE(h.RunUntil([&] { return whiper->interactable; }, 2));
    EXPECT_NEAR(engine::Time::time() - cameAt, 1.0, 2 * kFrame) << "it drops for one second";
    EXPECT_NEAR(whisk->transform.localPosition().y, -85, 0.01);
    EXPECT_EQ(state(), State::IngredientsMixture);

    // One more ingredient event while mixing only settles the character.
    sounds.Clear();
    Ingredient::OnAddIngredient.Raise();
    h.Frames(2);
    EXPECT_EQ(state(), State::IngredientsMixture);
    EXPECT_TRUE(sounds.all().empty());
    EXPECT_FALSE(gm()->bg->activeSelf()) << "the oven stays shut";
    EXPECT_TRUE(whiper->interactable);
}

// Misses double the shared factor up to MAX_SIZE_FACTOR, hits halve it down to 1; the
// silhouette shown at the next press takes its base size times the factor.
TEST_F(IngredientsTest, MissesGrowEveryTargetUpToTheCapAndHitsShrinkThem) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(Ingredient::coliderScaleByWrongAnswers, 1);
    const engine::Vec2 eggBase = SilhouetteColliderSize(h, "Egg");
    const engine::Vec2 butterBase = SilhouetteColliderSize(h, "Butter");
    // Down in the screen's corner, away from the bowl.
    const engine::Vec2 corner{4, float(engine::Screen::height()) - 4};
    auto miss = [&] {
        h.Drag(kIngredients + "/Egg1", corner, 0.4);
        h.RunSeconds(Ingredient::RETURN_TIME + 0.1);
    };

    miss();
    EXPECT_EQ(Ingredient::coliderScaleByWrongAnswers, 2);
    EXPECT_EQ(sounds.Count("BackToScroll"), 1) << "the miss sounds its way back";
    // The factor belongs to every ingredient.
    h.Press(At(kIngredients + "/Butter"));
    EXPECT_TRUE(Active(h.Find(kSilhouettes + "/Butter")));
    EXPECT_FLOAT_EQ(SilhouetteColliderSize(h, "Butter").x, butterBase.x * 2);
    EXPECT_FLOAT_EQ(SilhouetteColliderSize(h, "Butter").y, butterBase.y * 2);
    h.Release();
    EXPECT_FALSE(Active(h.Find(kSilhouettes + "/Butter")));
    miss();
    EXPECT_EQ(Ingredient::coliderScaleByWrongAnswers, 4);

    // From four up the targets cover the ingredients themselves, so the next misses are
    // told to the egg directly. However many in a row, the factor stays at the cap (it used
    // to double past what an int holds).
    auto* egg = h.Get<Ingredient>(kIngredients + "/Egg1");
    ASSERT_NE(egg, nullptr);
    engine::PointerEventData e;
    const struct {
        int misses;
        int32_t factor;
    } cases[] = {{1, 8}, {1, 8}, {40, 8}};
    for (const auto& c : cases) {
        for (int i = 0; i < c.misses; ++i) egg->OnEndDrag(e);
        EXPECT_EQ(Ingredient::coliderScaleByWrongAnswers, c.factor) << c.misses;
    }
    h.RunSeconds(0.5);

    // The press shows the grown target; each hit halves the factor, never below 1.
    const engine::Vec2 from = At(kIngredients + "/Egg1"), to = At(kSilhouettes + "/Egg");
    h.Press(from);
    EXPECT_FLOAT_EQ(SilhouetteColliderSize(h, "Egg").x, eggBase.x * 8);
    EXPECT_FLOAT_EQ(SilhouetteColliderSize(h, "Egg").y, eggBase.y * 8);
    for (int i = 1; i <= 20; ++i) h.Move(from + (to - from) * (float(i) / 20));
    h.Release();
    ASSERT_TRUE(h.RunUntil([] { return !Ingredient::isDoingAnimation; }, 4));
    EXPECT_EQ(Ingredient::coliderScaleByWrongAnswers, 4);
    const int32_t afterHit[] = {2, 1, 1};
    for (int n = 1; n < 4; ++n) {
        ASSERT_TRUE(AddIngredient(kAllIngredients[n])) << kAllIngredients[n].name;
        EXPECT_EQ(Ingredient::coliderScaleByWrongAnswers, afterHit[n - 1]) << kAllIngredients[n].name;
    }
    EXPECT_EQ(gm()->ingredientsAddCount, 4);
}

// The snap takes the ingredient out of the child's hand: lifting the finger afterwards sends
// nothing back, and no other ingredient reacts until the contents are in.
TEST_F(IngredientsTest, TheSnapHappensUnderTheFingerAndLocksTheOthers) {
    ASSERT_TRUE(Open());
    Object* egg = h.Find(kIngredients + "/Egg1");
    ASSERT_NE(egg, nullptr);
    const engine::Vec2 from = At(kIngredients + "/Egg1"), to = At(kSilhouettes + "/Egg");

    h.Press(from);
    double touchedAt = -1;
    for (int i = 1; i <= 40 && touchedAt < 0; ++i) {
        h.Move(from + (to - from) * (float(i) / 40));
        if (Ingredient::isDoingAnimation) touchedAt = engine::Time::time();
    }
    ASSERT_GE(touchedAt, 0) << "the egg touched its silhouette while held";
    ASSERT_TRUE(engine::Input::PointerHeld());
    // It glides to the silhouette at SNAP_SPEED, then opens.
    const engine::Vec3 start = egg->transform.position(), target = h.Find(kSilhouettes + "/Egg")->transform.position();
    const double glide = std::hypot(start.x - target.x, start.y - target.y) / Ingredient::SNAP_SPEED;

    // Another ingredient pressed meanwhile shows nothing and says nothing.
    h.Move(At(kIngredients + "/Butter"));
    h.Release();
    h.Press(At(kIngredients + "/Butter"));
    EXPECT_FALSE(Active(h.Find(kSilhouettes + "/Butter")));
    h.Release();
    EXPECT_FALSE(sounds.Has("BackToScroll")) << "lifting after the snap sends nothing back";

    ASSERT_TRUE(h.RunUntil([&] { return sounds.Has("Open_Eggs"); }, 2));
    EXPECT_NEAR(sounds.First("Open_Eggs")->time - touchedAt, glide, 2 * kFrame);
    ASSERT_TRUE(h.RunUntil([] { return !Ingredient::isDoingAnimation; }, 3));
    EXPECT_FALSE(sounds.Has("BackToScroll"));
    EXPECT_EQ(gm()->ingredientsAddCount, 1);
    EXPECT_EQ(Ingredient::coliderScaleByWrongAnswers, 1);
}

}  // namespace
}  // namespace gptest
