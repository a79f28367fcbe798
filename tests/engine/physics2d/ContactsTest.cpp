#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/World.h"

using namespace physicstest;

namespace {

// Two colliders sliding past each other along x, on world objects or on rectangles under
// a canvas. Along the centre line every pairing below overlaps while the centres are at most
// 70 units apart: A is 100 × 40 (a box, or a horizontal capsule with 20-unit caps), B is
// 40 × 40 (a box, or a circle as a vertical capsule).
struct Pairing {
    const char* name;
    Kind a, b;
    bool onCanvas;
};

class PhysicsPairingTest : public PhysicsTest, public ::testing::WithParamInterface<Pairing> {};

TEST_P(PhysicsPairingTest, EnterOnceThenStayEveryStepThenExitOnce) {
    const Pairing p = GetParam();
    Object *a = nullptr, *b = nullptr;
    std::function<void(Object*, Vec2)> place;
    if (p.onCanvas) {
        // B hangs under a holder scaled ×2, with half the size: the same shape on screen.
        Object* screen = h.Find("Canvas/Screen");
        ASSERT_NE(screen, nullptr);
        Object* holder = Object::Create("Holder", screen);
        holder->transform.isRect = true;
        holder->transform.localScale = {2, 2, 1};
        a = Make("A", p.a, {100, 40}, {}, screen);
        b = Make("B", p.b, {20, 20}, {}, holder);
        a->transform.isRect = b->transform.isRect = true;
        place = [screen](Object* o, Vec2 inScreen) {
            const Vec2 w = screen->transform.WorldMatrix().Apply(inScreen);
            o->transform.SetPosition({w.x, w.y, 0});
        };
    } else {
        a = Make("A", p.a, {100, 40});
        b = Make("B", p.b, {40, 40});
        place = [](Object* o, Vec2 at) { o->transform.SetPosition({at.x, at.y, 0}); };
    }
    // Both move: A drifts right, B overtakes it from the right going left.
    Events all;
    for (int frame = 0; frame <= 30; ++frame) {
        const float ax = 3.f * frame, gap = 155.f - 10.f * frame;
        place(a, {ax, 0});
        place(b, {ax + gap, 0});
        h.Frames(1);
        const Events got = Take();
        const bool overlapping = std::abs(gap) <= 70, wasOverlapping = std::abs(gap + 10) <= 70;
        if (overlapping && !wasOverlapping)
            EXPECT_EQ(got, (Events{"A enter B", "B enter A"})) << "gap " << gap;
        else if (overlapping)
            EXPECT_EQ(got, (Events{"A stay B", "B stay A"})) << "gap " << gap;
        else if (wasOverlapping)
            EXPECT_EQ(got, (Events{"A exit B", "B exit A"})) << "gap " << gap;
        else
            EXPECT_EQ(got, Events{}) << "gap " << gap;
        all.insert(all.end(), got.begin(), got.end());
    }
    EXPECT_EQ(std::count(all.begin(), all.end(), "A enter B"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "B exit A"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsPairingTest,
                         ::testing::Values(Pairing{"BoxBoxWorld", Kind::Box, Kind::Box, false},
                                           Pairing{"BoxCapsuleWorld", Kind::Box, Kind::VerticalCapsule, false},
                                           Pairing{"CapsuleCapsuleWorld", Kind::HorizontalCapsule,
                                                   Kind::VerticalCapsule, false},
                                           Pairing{"BoxBoxCanvas", Kind::Box, Kind::Box, true},
                                           Pairing{"CapsuleBoxCanvas", Kind::HorizontalCapsule, Kind::Box, true},
                                           Pairing{"CapsuleCapsuleCanvas", Kind::HorizontalCapsule,
                                                   Kind::VerticalCapsule, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, EveryComponentOfBothObjectsHearsEachEventOlderColliderFirst) {
    Object* older = Make("Older", Kind::Box, {10, 10});
    auto* second = older->AddComponent<ContactRecorder>();
    second->label = "Older.second";
    second->SetEnabled(false);  // disabled components hear contacts too
    Make("Newer", Kind::Box, {10, 10}, {5, 0});
    h.Frames(1);
    EXPECT_EQ(Take(), (Events{"Older enter Newer", "Older.second enter Newer", "Newer enter Older"}));
}

TEST_F(PhysicsTest, AStepDeliversExitsThenEntersThenStays) {
    Object* a = Make("A", Kind::Box, {10, 10});
    Object* stays = Make("Stays", Kind::Box, {10, 10}, {0, 9});
    Object* leaves = Make("Leaves", Kind::Box, {10, 10}, {0, -9});
    Make("Arrives", Kind::Box, {10, 10}, {-45, 0});
    h.Frames(1);
    Take();
    a->transform.SetPosition({-38, 0, 0});
    stays->transform.SetPosition({-30, 9, 0});
    leaves->transform.SetPosition({100, 0, 0});
    h.Frames(1);
    EXPECT_EQ(Take(), (Events{"A exit Leaves", "Leaves exit A", "A enter Arrives", "Arrives enter A", "A stay Stays",
                              "Stays stay A"}));
}

TEST_F(PhysicsTest, OnlyPairsOfDifferentObjectsWithATriggerReport) {
    Object* a = Make("A", Kind::Box, {10, 10});
    AddCollider(a, Kind::Box, {10, 10});  // a second collider on the same object: no pair with the first
    Object* solid = Make("Solid", Kind::Box, {10, 10}, {100, 0});
    solid->GetComponent<Collider2D>()->isTrigger = false;
    Object* alsoSolid = Make("AlsoSolid", Kind::Box, {10, 10}, {105, 0});
    alsoSolid->GetComponent<Collider2D>()->isTrigger = false;
    Object* child = Make("Child", Kind::Box, {10, 10}, {97, 0}, solid);  // a parent and its child do pair
    h.Frames(1);
    EXPECT_EQ(Take(),
              (Events{"Solid enter Child", "Child enter Solid", "AlsoSolid enter Child", "Child enter AlsoSolid"}));
    child->transform.SetPosition({3, 0, 0});  // over both of A's colliders: two pairs, each with its events
    h.Frames(1);
    EXPECT_EQ(Take(), (Events{"Solid exit Child", "Child exit Solid", "AlsoSolid exit Child", "Child exit AlsoSolid",
                              "A enter Child", "Child enter A", "A enter Child", "Child enter A"}));
}

TEST_F(PhysicsTest, AShapeChangedAtRunTimeCountsFromTheNextStep) {
    Object* target = Make("Target", Kind::Box, {100, 100});
    Make("Item", Kind::Box, {20, 20}, {100, 0});
    auto* collider = target->GetComponent<Collider2D>();
    h.Frames(1);
    EXPECT_EQ(Take(), Events{});  // a miss
    collider->size = {200, 200};  // the target grows after the miss
    EXPECT_EQ(Take(), Events{});
    h.Frames(1);
    EXPECT_EQ(Take(), (Events{"Target enter Item", "Item enter Target"}));
    collider->size = {100, 100};
    h.Frames(1);
    EXPECT_EQ(Take(), (Events{"Target exit Item", "Item exit Target"}));
    collider->offset = {60, 0};  // moved onto the item without moving the object
    h.Frames(1);
    EXPECT_EQ(Take(), (Events{"Target enter Item", "Item enter Target"}));
}

// Each way of taking a collider out of the contacts: the exit reaches both sides at once
// (or, for a deferred destroy, when it takes effect), exactly once, and nothing follows.
struct Ending {
    const char* name;
    std::function<void(Object*)> end;
    std::function<void(Object*)> restore;  // null when there is no coming back
    bool atOnce;
};

class PhysicsEndingTest : public PhysicsTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(PhysicsEndingTest, ExitReachesBothSidesOnceAndNothingFollows) {
    const Ending e = GetParam();
    Object* gone = Make("Gone", Kind::Box, {20, 20});
    Make("Stays", Kind::VerticalCapsule, {20, 40}, {10, 0});
    h.Frames(1);
    ASSERT_EQ(Take(), (Events{"Gone enter Stays", "Stays enter Gone"}));
    e.end(gone);
    if (e.atOnce) {
        EXPECT_EQ(Take(), (Events{"Gone exit Stays", "Stays exit Gone"}));
        h.Frames(1);
    } else {
        h.Frames(1);
        EXPECT_EQ(Take(), (Events{"Gone stay Stays", "Stays stay Gone", "Gone exit Stays", "Stays exit Gone"}));
    }
    h.Frames(3);
    EXPECT_EQ(Take(), Events{});
    if (e.restore) {
        e.restore(gone);
        EXPECT_EQ(Take(), Events{});
        h.Frames(1);
        EXPECT_EQ(Take(), (Events{"Gone enter Stays", "Stays enter Gone"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsEndingTest,
    ::testing::Values(
        Ending{"DisableCollider", [](Object* o) { o->GetComponent<Collider2D>()->SetEnabled(false); },
               [](Object* o) { o->GetComponent<Collider2D>()->SetEnabled(true); }, true},
        Ending{"DeactivateObject", [](Object* o) { o->SetActive(false); }, [](Object* o) { o->SetActive(true); },
               true},
        Ending{"DeactivateParent",
               [](Object* o) {
                   Object* parent = Object::Create("Parent");
                   o->SetParent(parent);
                   parent->SetActive(false);
               },
               [](Object* o) { o->parent()->SetActive(true); }, true},
        // The destroy takes effect at the end of the frame, after that frame's stay.
        Ending{"DestroyObject", [](Object* o) { Object::Destroy(o); }, nullptr, false},
        Ending{"DestroyCollider", [](Object* o) { Object::Destroy(o->GetComponent<Collider2D>()); }, nullptr,
               false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ADisabledColliderNeverEntersUntilEnabled) {
    Object* a = Make("A", Kind::Box, {20, 20});
    a->GetComponent<Collider2D>()->SetEnabled(false);
    Make("B", Kind::Box, {20, 20}, {5, 0});
    h.Frames(3);
    EXPECT_EQ(Take(), Events{});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}).size(), 1u);  // only B takes part
    a->GetComponent<Collider2D>()->SetEnabled(true);
    h.Frames(1);
    EXPECT_EQ(Take(), (Events{"A enter B", "B enter A"}));
}

// A component that destroys things from inside its enter callback.
class Destroyer : public Component {
    ENGINE_COMPONENT(Destroyer)
public:
    std::function<void(Collider2D&)> onEnter;

protected:
    void OnTriggerEnter2D(Collider2D& other) override {
        // A copy: the callback may destroy this component, and with it `onEnter`.
        if (auto act = onEnter) act(other);
    }
};

TEST_F(PhysicsTest, DestroyingTheOtherObjectInACallbackIsSafe) {
    struct Case {
        const char* name;
        std::function<void(Object* self, Collider2D& other)> destroy;
        Events expected;
    };
    const Case cases[] = {
        // Deferred: the rest of the step goes on; the exits come when the destroy takes effect.
        {"deferred", [](Object*, Collider2D& other) { Object::Destroy(other.object()); },
         {"A enter B", "B enter A", "A exit B", "B exit A"}},
        // At once: the exits are delivered on the spot, the rest of A's enter and all of B's are dropped.
        {"immediate", [](Object*, Collider2D& other) { World::DestroyNow(other.object()); },
         {"A exit B", "B exit A"}},
        {"own object", [](Object* self, Collider2D&) { World::DestroyNow(self); }, {"A exit B", "B exit A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* a = Object::Create("A");
        AddCollider(a, Kind::Box, {20, 20});
        auto* d = a->AddComponent<Destroyer>();
        a->AddComponent<ContactRecorder>();
        Object* self = a;
        d->onEnter = [&c, self](Collider2D& other) { c.destroy(self, other); };
        Make("B", Kind::Box, {20, 20}, {5, 0});
        h.Frames(2);
        EXPECT_EQ(Take(), c.expected);
        for (const char* name : {"A", "B"})
            if (Object* left = h.Find(name)) Object::Destroy(left);
        h.Frames(1);
        Take();
    }
}

TEST_F(PhysicsTest, APairEndedByAnEarlierCallbackOfTheStepIsNotEntered) {
    Object* a = Object::Create("A");
    AddCollider(a, Kind::Box, {20, 20});
    auto* d = a->AddComponent<Destroyer>();
    a->AddComponent<ContactRecorder>();
    Make("B", Kind::Box, {20, 20}, {12, 0});
    Object* c = Make("C", Kind::Box, {20, 20}, {-12, 0});
    d->onEnter = [c](Collider2D& other) {
        if (other.object()->name == "B") c->GetComponent<Collider2D>()->SetEnabled(false);
    };
    h.Frames(1);
    // A–C was found in the same step, but C left before its enter: it gets neither enter nor exit.
    EXPECT_EQ(Take(), (Events{"A enter B", "B enter A"}));
}

}  // namespace
