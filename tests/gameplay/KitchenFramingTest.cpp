// A whole cupcake at each screen shape a child plays on: at every step, every button and every
// piece the child can use then is whole on screen and at least a fingertip (9 mm on the device
// the shape stands for), and so is the place a dragged piece goes.
#include "gameplay/BakingPan.h"
#include "gameplay/Bowl.h"
#include "GamePlayTestSupport.h"
#include "tests/support/TouchTargets.h"

namespace gptest {
namespace {

using touch::Shape;
using touch::UsableTarget;

const Shape kShapes[] = {{472, 1024, 55}, {768, 1024, 47}, {1024, 768, 47}, {2340, 1080, 126}};

engine::Harness::Options Sized(const Shape& s) {
    engine::Harness::Options o;
    o.width = s.width;
    o.height = s.height;
    return o;
}

struct KitchenFraming : GamePlayFixture, ::testing::WithParamInterface<Shape> {
    KitchenFraming() : GamePlayFixture(Sized(GetParam())) {}
};

// The buttons that take a tap at this moment.
void ExpectButtons(const engine::Harness& h, const Shape& s, const std::string& step) {
    SCOPED_TRACE(step);
    for (const std::string& path : {kHome, kPlay}) {
        const auto* b = h.Get<engine::Button>(path);
        if (!b || !b->interactable || !b->object()->activeInHierarchy()) continue;
        EXPECT_TRUE(UsableTarget(b->object(), s)) << path;
    }
}

// The drawer's row: its first card whole, and every card a fingertip each way.
void ExpectRow(const engine::Harness& h, const Shape& s, const std::string& step) {
    SCOPED_TRACE(step);
    Object* content = h.Find(kContent);
    ASSERT_TRUE(content && content->childCount() > 0);
    EXPECT_TRUE(UsableTarget(content->GetChild(0), s)) << "the first card";
    for (int n = 1; n < content->childCount(); ++n)
        EXPECT_GE(touch::RectOnScreen(*content->GetChild(n)).shortSide() + touch::kEdgeSlack, s.minPixels) << n;
}

TEST_P(KitchenFraming, EveryStepOfTheLoopIsWholeOnScreenAndBigEnoughToTouch) {
    const Shape s = GetParam();
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(Open());
    h.RunSeconds(0.5);

    // Ingredients: each one, the bowl's silhouettes they go to, and the character uncut.
    ExpectButtons(h, s, "ingredients");
    for (const IngredientPath& i : kAllIngredients)
        EXPECT_TRUE(UsableTarget(h.Find(kIngredients + "/" + i.name), s)) << i.name;
    const Object* character = gm()->characterPos ? gm()->characterPos->GetChild(0) : nullptr;
    ASSERT_NE(character, nullptr);
    const touch::ScreenRect body = touch::RectOnScreen(*character);
    EXPECT_GE(body.left, -touch::kEdgeSlack) << "the character is whole at the left";
    EXPECT_LE(body.right, s.width + touch::kEdgeSlack);
    EXPECT_LE(body.top, s.height / 3.f) << "the work fills the wall, not the lower half alone";
    EXPECT_GE(body.top, 0);
    for (int n = 0; n < GamePlayManager::NUMBER_OF_BOWL_INGREDIENTS; ++n) {
        const IngredientPath& i = kAllIngredients[n];
        ASSERT_TRUE(h.Drag(kIngredients + "/" + i.name, kSilhouettes + "/" + i.target, 0.6)) << i.name;
        EXPECT_TRUE(touch::OnScreen(h.Find(kSilhouettes + "/" + i.target), s)) << i.name << "'s place in the bowl";
        ASSERT_TRUE(h.RunUntil([] { return !Ingredient::isDoingAnimation; }, 4)) << i.name;
    }

    // Whisking: the whisk, moved left and right until the batter is smooth.
    Object* whisk = gm()->item_whiper.get();
    ASSERT_NE(whisk, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return whisk->GetComponent<Whiper>()->interactable; }, 3));
    ExpectButtons(h, s, "whisking");
    EXPECT_TRUE(UsableTarget(whisk, s)) << "the whisk";
    for (int pass = 0; pass < 8 && state() == State::IngredientsMixture; ++pass) {
        const engine::Vec2 at = engine::ScreenPointOf(*whisk);
        const float reach = 0.08f * float(s.width);
        h.Drag(at, at + engine::Vec2{pass % 2 ? reach : -reach, 0}, 0.8);
    }
    ASSERT_EQ(state(), State::CakeBeforeOven) << "whisked smooth";

    // Flavours: the row, then a flavour on the batter brings the next button.
    ASSERT_TRUE(RowSettled(8));
    h.RunSeconds(0.5);
    ExpectRow(h, s, "flavours");
    ExpectButtons(h, s, "flavours");
    EXPECT_TRUE(touch::OnScreen(h.Find(kBowl), s)) << "the batter the flavour goes on";
    ApplyFlavour(0);
    ASSERT_TRUE(h.RunUntil([this] { return PlayTakesTaps(); }, 3));
    h.RunSeconds(0.5);
    ExpectButtons(h, s, "flavoured");

    // Pouring: the bowl and the place over the pan it goes to.
    ASSERT_TRUE(h.Tap(kPlay));
    ASSERT_TRUE(h.RunUntil([this] { return BowlTakesTouch(); }, 3));
    ExpectButtons(h, s, "pour");
    EXPECT_TRUE(UsableTarget(h.Find(kBowl + "/Front"), s)) << "the bowl";
    EXPECT_TRUE(touch::OnScreen(h.Find(kTable + "/BowlTarget"), s)) << "where the bowl pours";
    ASSERT_TRUE(h.Drag(kBowl, kTable + "/BowlTarget", 0.8));

    // The oven: the pan and its place inside.
    ASSERT_TRUE(h.RunUntil([this] { return PanTakesTouch(); }, 6));
    h.RunSeconds(0.3);
    ExpectButtons(h, s, "oven");
    EXPECT_TRUE(UsableTarget(h.Find(kTable + "/Pan"), s)) << "the pan";
    EXPECT_TRUE(touch::OnScreen(h.Find(kOven + "/Inside/PanTarget"), s)) << "where the pan goes";
    ASSERT_TRUE(h.Drag(kTable + "/Pan", kOven + "/Inside/PanTarget", 1));

    // Baking: only the home button takes a tap; zoomed on the oven, the worktop stays in sight,
    // so the character stands behind it and not alone on the floor.
    h.RunSeconds(1.5);
    ExpectButtons(h, s, "baking");
    EXPECT_GT(gm()->zoomObject->transform.localScale.x, 1.2f) << "zoomed in";
    const touch::ScreenRect baker = touch::RectOnScreen(*character);
    EXPECT_GE(baker.left, -touch::kEdgeSlack) << "the character is whole while baking";
    EXPECT_LE(baker.right, s.width + touch::kEdgeSlack) << "the character is whole while baking";
    EXPECT_LT(touch::RectOnScreen(*h.Find(kTable + "/Worktop")).top, s.height - 0.03f * s.height) << "the worktop";

    // The decorating panels: the row, the buttons and the cupcake the pieces go on.
    ASSERT_TRUE(h.RunUntil([this] { return state() == State::CakeAfterOven; }, 4));
    ASSERT_TRUE(RowSettled(10));
    for (int panel = 1; panel < int(gm()->panelParams.size()); ++panel) {
        const std::string step = "panel " + std::to_string(panel);
        h.RunSeconds(0.8);
        ExpectRow(h, s, step);
        ExpectButtons(h, s, step);
        EXPECT_TRUE(touch::OnScreen(h.Find(kCupCake + "/Cup"), s)) << step;
        if (panel + 1 < int(gm()->panelParams.size())) {
            ASSERT_TRUE(NextPanel()) << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KitchenFraming, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return shape.param.Name(); });

}  // namespace
}  // namespace gptest
