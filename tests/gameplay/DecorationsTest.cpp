// Where decorations land on the cake: the target a dragged piece shows is where it settles.
#include "GamePlayTestSupport.h"
#include "gameplay/CupCake.h"

namespace gptest {
namespace {

using DecorationsTest = GamePlayFixture;

TEST_F(DecorationsTest, AFrostingSettlesOnTheOutlineItShowedWhileHeld) {
    ASSERT_TRUE(ToCups());
    ASSERT_TRUE(NextPanel());
    ASSERT_TRUE(NextPanel());
    ASSERT_EQ(GamePlayManager::CurrentPanelIndex(), 3);
    const engine::Vec2 from = ThumbnailAt(2), up = from + engine::Vec2{0, -40}, to = At(kCupCake + "/Cake");
    h.Press(from);
    h.Move(up);
    for (int i = 1; i <= 30; ++i) h.Move(up + (to - up) * (float(i) / 30));
    Object* outline = gm()->silhouetteClone.get();
    ASSERT_NE(outline, nullptr) << "the frosting's target shows while it is held";
    const engine::Vec2 shown = engine::ScreenPointOf(*outline);
    h.Move(shown);  // let go right over the outline
    h.Release();
    h.RunSeconds(1.5);
    Object* frosting = h.Find(kCupCake + "/Frosting");
    ASSERT_TRUE(frosting && frosting->GetComponent<engine::Image>()->enabled());
    const engine::Vec2 landed = engine::ScreenPointOf(*frosting);
    EXPECT_NEAR(landed.x, shown.x, 1.5f);
    EXPECT_NEAR(landed.y, shown.y, 1.5f);
}

}  // namespace
}  // namespace gptest
