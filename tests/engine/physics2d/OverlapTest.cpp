/*
 * Runs 2D colliders through the shape overlap function, the contact events and the spatial
 * queries, and expects all of them to follow each collider's world shape. A table of placements is
 * tested in both argument orders and then over a frame, so geometry and events have to agree.
 * Other tests ask point and circle queries, compare a canvas item's collider with its rectangle,
 * and give a collider a NaN size. The fixture's recorders append to one global list, so Take()
 * must drain it before the next placement is judged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

using namespace physicstest;

namespace {

// A (under a parent that may turn and stretch it) against B. Many rows overlap only when the
// shapes' rotation and rounded ends are taken into account, or the reverse; their bounding
// boxes overlap in every row but the last.
struct Placement {
    const char* name;
    Kind a;
    // Sizes are given before the parent's scale: a box 20 wide under a scale of 5 ends up 100
    // wide.
    Vec2 aSize;
    // Degrees, with positive angles turning +x towards +y: the bar at 45 meets the box at (60, 60)
    // and not the one at (60, -60).
    float aRotation, parentRotation;
    Vec2 parentScale;
    Kind b;
    // A sits at the origin, so bAt is also the offset between the two centres.
    Vec2 bSize, bAt;
    float bRotation;
    bool overlap;
};

constexpr Kind kBox = Kind::Box, kV = Kind::VerticalCapsule, kH = Kind::HorizontalCapsule;
const Placement kPlacements[] = {
    {"bar turned upright reaches a box above",
     kBox, {200, 20}, 90, 0, {1, 1}, kBox, {20, 20}, {0, 60}, 0, true},
    {"flat bar misses a box above",
     kBox, {200, 20}, 0, 0, {1, 1}, kBox, {20, 20}, {0, 60}, 0, false},
    {"flat bar covers a box beside its centre",
     kBox, {200, 20}, 0, 0, {1, 1}, kBox, {20, 20}, {60, 0}, 0, true},
    {"upright bar misses a box beside",
     kBox, {200, 20}, 90, 0, {1, 1}, kBox, {20, 20}, {60, 0}, 0, false},
    {"bar turned by its parent",
     kBox, {200, 20}, 0, 90, {1, 1}, kBox, {20, 20}, {0, 60}, 0, true},
    {"diagonal bar misses a box off its diagonal",
     kBox, {200, 20}, 45, 0, {1, 1}, kBox, {20, 20}, {60, -60}, 0, false},
    {"diagonal bar reaches a box on its diagonal",
     kBox, {200, 20}, 45, 0, {1, 1}, kBox, {20, 20}, {60, 60}, 0, true},
    {"parallel turned bars apart",
     kBox, {100, 10}, 30, 0, {1, 1}, kBox, {100, 10}, {0, 20}, 30, false},
    {"turned bars crossing",
     kBox, {100, 10}, 30, 0, {1, 1}, kBox, {100, 10}, {0, 20}, -30, true},
    {"box stretched by its parent",
     kBox, {20, 20}, 0, 0, {5, 1}, kBox, {20, 20}, {55, 0}, 0, true},
    {"box turned inside a parent that stretches it stays wide",
     kBox, {20, 20}, 90, 0, {5, 1}, kBox, {20, 20}, {0, 55}, 0, false},
    {"capsule turned upright reaches a box above",
     kH, {200, 20}, 90, 0, {1, 1}, kBox, {20, 20}, {0, 80}, 0, true},
    {"capsule turned upright misses a box beside",
     kH, {200, 20}, 90, 0, {1, 1}, kBox, {20, 20}, {80, 0}, 0, false},
    {"capsule end misses a box at its corner",
     kH, {100, 40}, 0, 0, {1, 1}, kBox, {20, 20}, {58, 26}, 0, false},
    {"capsule end reaches a box at its tip",
     kH, {100, 40}, 0, 0, {1, 1}, kBox, {20, 20}, {58, 0}, 0, true},
    {"capsule end reaches a box's corner",
     kH, {100, 40}, 0, 0, {1, 1}, kBox, {20, 20}, {54, 22}, 0, true},
    {"capsule end misses the same box turned",
     kH, {100, 40}, 0, 0, {1, 1}, kBox, {20, 20}, {54, 22}, 45, false},
    {"turned capsule reaches a capsule's end",
     kV, {20, 100}, 90, 0, {1, 1}, kV, {20, 100}, {30, 55}, 0, true},
    {"upright capsules side by side apart",
     kV, {20, 100}, 0, 0, {1, 1}, kV, {20, 100}, {30, 55}, 0, false},
    {"circles apart on a diagonal",
     kV, {40, 40}, 0, 0, {1, 1}, kV, {40, 40}, {30, 30}, 0, false},
    {"circles close",
     kV, {40, 40}, 0, 0, {1, 1}, kH, {40, 40}, {0, 39}, 0, true},
    {"wide vertical capsule is a circle",
     kV, {80, 20}, 0, 0, {1, 1}, kBox, {20, 20}, {0, 45}, 0, true},
    {"far apart",
     kBox, {20, 20}, 0, 0, {1, 1}, kV, {20, 40}, {300, 0}, 0, false},
};

TEST_F(PhysicsTest, ShapesOverlapAsTurnedStretchedAndRounded) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        Object* parent = Object::Create("Parent");
        parent->transform.localRotation = p.parentRotation;
        parent->transform.localScale = {p.parentScale.x, p.parentScale.y, 1};
        // A is placed at its parent's origin, so the parent's turn and stretch change its shape
        // without moving its centre.
        Object* a = Make("A", p.a, p.aSize, {}, parent);
        a->transform.localRotation = p.aRotation;
        Object* b = Make("B", p.b, p.bSize, p.bAt);
        b->transform.localRotation = p.bRotation;
        const Shape2D sa = a->GetComponent<Collider2D>()->WorldShape();
        const Shape2D sb = b->GetComponent<Collider2D>()->WorldShape();
        // Both orders are tried because the two shapes can be of different kinds, and the answer
        // must not depend on which comes first.
        EXPECT_EQ(Overlaps(sa, sb), p.overlap);
        EXPECT_EQ(Overlaps(sb, sa), p.overlap);
        // The same pair now goes through a simulated frame. Each object carries a recorder, so an
        // overlap gives one event per side, A's first, and a miss gives none.
        h.Frames(1);
        EXPECT_EQ(Take(), p.overlap ? (Events{"A enter B", "B enter A"}) : Events{});
        // A goes with its parent. The extra frame lets the destruction take effect, and the
        // discarded Take() keeps any leftover events out of the next row.
        Object::Destroy(parent);
        Object::Destroy(b);
        h.Frames(1);
        Take();
    }
}

// Keeps the order of the query's result, so the comparisons below check the order of the hits as
// well as their names.
std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> out;
    for (Collider2D* c : colliders) out.push_back(c->object()->name);
    return out;
}

TEST_F(PhysicsTest, QueriesSeeTheCollidersTakingPartWithTheirWorldShapes) {
    Object* upright = Make("Upright", kBox, {100, 20});
    upright->transform.localRotation = 90;
    Make("Capsule", kH, {100, 40}, {200, 0});
    // This box and the inactive one cover the origin out to 50 each way, so they would show up at
    // (0, 45) and (45, 0) if the queries counted them.
    Make("Disabled", kBox, {100, 100})->GetComponent<Collider2D>()->SetEnabled(false);
    Make("Inactive", kBox, {100, 100})->SetActive(false);

    // Upright covers x -10 to 10 and y -50 to 50 once turned. The capsule's right end is centred
    // on (230, 0) with radius 20: (245, 18) is about 23.4 away and misses, though it lies within
    // the capsule's bounding box.
    const struct {
        Vec2 point;
        std::vector<std::string> hits;
    } points[] = {
        {{0, 45}, {"Upright"}}, {{45, 0}, {}},           {{245, 0}, {"Capsule"}},
        {{245, 18}, {}},        {{230, 19}, {"Capsule"}}, {{200, 21}, {}},
    };
    for (const auto& p : points)
        EXPECT_EQ(Names(Physics2D::OverlapPoint(p.point)), p.hits) << p.point.x << ", " << p.point.y;

    // Radii chosen around the gaps: (20, 45) is 10 from Upright's side, so 5 misses and 12 hits,
    // and (245, 18) is about 3.4 outside the capsule's end, so 4 is just enough.
    const struct {
        Vec2 center;
        float radius;
        std::vector<std::string> hits;
    } circles[] = {
        {{20, 45}, 5, {}},
        {{20, 45}, 12, {"Upright"}},
        {{100, 0}, 100, {"Upright", "Capsule"}},
        {{245, 18}, 4, {"Capsule"}},
    };
    for (const auto& c : circles)
        EXPECT_EQ(Names(Physics2D::OverlapCircle(c.center, c.radius)), c.hits)
            << c.center.x << ", " << c.center.y << " r " << c.radius;

    std::vector<std::string> listed;
    for (const ColliderShape& s : Physics2D::Colliders()) listed.push_back(s.collider->object()->name);
    EXPECT_EQ(listed, (std::vector<std::string>{"Upright", "Capsule"}));
}

TEST_F(PhysicsTest, ARectanglesColliderSitsInItsFrameUnderTheCanvasScale) {
    // Pivot at the bottom-left corner: an offset of half the size centres the box on the rectangle.
    Object* screen = h.Find("Canvas/Screen");
    ASSERT_NE(screen, nullptr);
    Object* o = Object::Create("Item", screen);
    o->transform.isRect = true;
    o->transform.pivot = {0, 0};
    o->transform.sizeDelta = {200, 100};
    o->transform.anchoredPosition = {-150, 300};
    o->transform.localRotation = 30;
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = {200, 100};
    c->offset = {100, 50};
    h.Frames(1);
    // Both are axis-aligned bounds of the turned shape, so a wrong pivot, offset, angle or scale
    // would shift or resize one against the other.
    const Rect expected = o->transform.WorldRect(), got = c->WorldShape().Bounds();
    EXPECT_NEAR(got.x, expected.x, 0.01f);
    EXPECT_NEAR(got.y, expected.y, 0.01f);
    EXPECT_NEAR(got.width, expected.width, 0.01f);
    EXPECT_NEAR(got.height, expected.height, 0.01f);
    // Unscaled, a 200 x 100 rectangle turned by 30 degrees would be about 223 wide (173.2 + 50),
    // so a width below 200 shows that a scale was applied.
    EXPECT_LT(expected.width, 200.f);  // the canvas scales its children down on this screen
}

TEST_F(PhysicsTest, AShapeThatIsNotANumberIsLeftOutWithOneWarning) {
    Object* bad = Make("Bad", kBox, {20, 20});
    // Bad and Good share the origin, so the empty event list below shows that the NaN shape
    // touches nothing.
    bad->GetComponent<Collider2D>()->size = {std::numeric_limits<float>::quiet_NaN(), 20};
    Make("Good", kBox, {20, 20});
    Log::Clear();
    // Three frames, so a warning repeated on each frame would be counted three times.
    h.Frames(3);
    EXPECT_EQ(Take(), Events{});
    int warnings = 0;
    for (const LogLine& l : Log::Lines()) warnings += l.text.find("collider on [Bad]") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(Names(Physics2D::OverlapPoint({0, 0})), (std::vector<std::string>{"Good"}));
}

}  // namespace
