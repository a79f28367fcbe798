// Where decorations land on the cake: the target a dragged piece shows is where it settles.
#include "GamePlayTestSupport.h"
#include "gameplay/CupCake.h"
#include "gameplay/DragDropItem.h"
#include "gameplay/Pizpuzim.h"
#include "gameplay/PointerSpace.h"

namespace gptest {
namespace {

using DecorationsTest = GamePlayFixture;

// Plays to panel 3, drags the third thumbnail over the cake, and takes the screen point of the
// outline shown there as the expected landing point. The frosting must come to rest there,
// whatever point the outline picks.
TEST_F(DecorationsTest, AFrostingSettlesOnTheOutlineItShowedWhileHeld) {
    ASSERT_TRUE(ToCups());
    ASSERT_TRUE(NextPanel());
    ASSERT_TRUE(NextPanel());
    ASSERT_EQ(GamePlayManager::CurrentPanelIndex(), 3);
    // Window y grows downwards, so -40 is an upward move. The piece leaves the scrolling row that
    // way first; a sideways start would scroll it.
    const engine::Vec2 from = ThumbnailAt(2), up = from + engine::Vec2{0, -40}, to = At(kCupCake + "/Cake");
    h.Press(from);
    h.Move(up);
    for (int i = 1; i <= 30; ++i) h.Move(up + (to - up) * (float(i) / 30));
    Object* outline = gm()->silhouetteClone.get();
    ASSERT_NE(outline, nullptr) << "the frosting's target shows while it is held";
    // A plain copy of the point, read while the finger is still down, so the check after the
    // release does not need the outline to exist any more.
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

struct Box {
    // The extremes start inverted, so the first corner replaces all four values.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    engine::Vec2 Centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};
// Takes the extremes over all four corners instead of trusting two opposite ones, so a turned or
// mirrored object still gets min below max. The result is in world units, not window pixels.
Box WorldBox(const Object& o) {
    engine::Vec3 c[4];
    o.transform.GetWorldCorners(c);
    Box b;
    for (const auto& p : c)
        b = {std::min(b.minX, p.x), std::min(b.minY, p.y), std::max(b.maxX, p.x), std::max(b.maxY, p.y)};
    return b;
}

// Sprinkles let go anywhere over the drop area, high above the cake and at its sides, end on the
// cake's visible top, with a frosting on it and without one.
TEST_F(DecorationsTest, SprinklesLetGoOverTheDropAreaSettleOnTheCakesTop) {
    for (const bool frosted : {true, false}) {
        SCOPED_TRACE(frosted ? "on a frosting" : "on the bare cake");
        ASSERT_TRUE(ToCups());
        ASSERT_TRUE(NextPanel());
        if (frosted) {
            ASSERT_TRUE(NextPanel());
            PullOnto(0, kCupCake + "/Frosting");
            h.RunSeconds(1);
            ASSERT_TRUE(NextPanel());
        } else {
            // Passes the frosting panel without using it, so both branches reach panel 4 and
            // differ only in what lies on the cake.
            ASSERT_TRUE(NextPanel());
            ASSERT_TRUE(NextPanel());
        }
        ASSERT_EQ(GamePlayManager::CurrentPanelIndex(), 4);
        Object* area = h.Find(kCupCake + "/DropArea");
        Object* top = h.Find(kCupCake + (frosted ? "/Frosting" : "/Cake"));
        ASSERT_TRUE(area && top);
        // Window pixels of a world point, from the pointer mapping near the area's centre.
        const engine::Vec2 p0 = engine::ScreenPointOf(*area);
        // Two samples 100 pixels apart on both axes give the scale of each axis. If they lie 2
        // world units apart in x, a point 1 unit right of w0 maps to 50 pixels right of p0. The
        // signed difference also carries the direction of y.
        const engine::Vec3 w0 = PointerSpace::ToWorld(*area, p0), w1 = PointerSpace::ToWorld(*area, p0 + engine::Vec2{100, 100});
        auto toScreen = [&](engine::Vec2 w) {
            return engine::Vec2{p0.x + (w.x - w0.x) * 100 / (w1.x - w0.x), p0.y + (w.y - w0.y) * 100 / (w1.y - w0.y)};
        };
        const Box drop = WorldBox(*area), onTop = WorldBox(*top);
        int placed = 0;
        for (const float fy : {0.95f, 0.75f})
            for (const float fx : {0.1f, 0.5f, 0.9f}) {
                const engine::Vec2 target{drop.minX + fx * (drop.maxX - drop.minX), drop.minY + fy * (drop.maxY - drop.minY)};
                const engine::Vec2 from = ThumbnailAt(0), up = from + engine::Vec2{0, -40};
                h.Press(from);
                h.Move(up);
                h.Move(up + engine::Vec2{0, -40});
                auto held = h.Find(kScreen)->GetComponentsInChildren<Pizpuzim>();
                // Must hold on the later drops too, so sprinkles that have already settled may not
                // turn up in this search.
                ASSERT_EQ(held.size(), 1u);
                // The item shows above the finger: aim the finger so that the item is over the target.
                const engine::Vec2 itemAt = WorldBox(*held[0]->object()).Centre();
                const engine::Vec3 finger = PointerSpace::ToWorld(*area, up + engine::Vec2{0, -40});
                // Subtracts the item's offset from the finger: an item held 3 units above it needs
                // the finger 3 units below the target.
                const engine::Vec2 aim = toScreen({target.x - (itemAt.x - finger.x), target.y - (itemAt.y - finger.y)});
                for (int i = 1; i <= 20; ++i) h.Move(up + (aim - up) * (float(i) / 20));
                h.Release();
                // Waits past the settling time, so the positions read below are final.
                h.RunSeconds(CupCake::kSettleSeconds + 0.2);
            }
        for (const DragDropItem* d : h.Find(kCupCake)->GetComponentsInChildren<DragDropItem>()) {
            ++placed;
            const engine::Vec2 c = WorldBox(*d->object()).Centre();
            EXPECT_GE(c.x, onTop.minX);
            EXPECT_LE(c.x, onTop.maxX);
            // With a top reaching from 0 to 10, a centre may be at 9 at the highest.
            EXPECT_LE(c.y, onTop.maxY - 0.1f * (onTop.maxY - onTop.minY)) << "not above the top";
        }
        EXPECT_GE(placed, 5) << "the drops over the area stay on the cake";
        h.LoadScene("Home");
    }
}

}  // namespace
}  // namespace gptest
