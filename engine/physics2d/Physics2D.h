// Trigger contacts between 2D colliders, and overlap queries for other systems.
//
// Contract:
// - Step() runs once per frame, after the updates, routines and tweens and before the late
//   update. It tests every collider that is enabled on an active object, with the shape it has
//   at that moment, against the others (pairs on the same object, and pairs in which neither
//   collider is a trigger, are skipped). Shapes are compared in world coordinates: on an
//   overlay canvas these are screen pixels.
// - Per pair, each step delivers one of: OnTriggerEnter2D on the first step the pair overlaps,
//   OnTriggerStay2D on every later step it still overlaps, OnTriggerExit2D on the first step it
//   no longer does. A step delivers its exits first, then its enters, then its stays, pairs in
//   the order their colliders were created.
// - Each event goes to every component of both objects (enabled or not), in component order,
//   first on the object of the older collider; each side is handed the other side's collider.
// - Disabling a collider or deactivating its object delivers the exits of its current contacts
//   at once, to both sides, exactly once; so does destroying the collider or its object, when
//   the destroy takes effect (at the end of the frame). Enabled again, it starts afresh: enters
//   at the next step. A pair whose enter was never delivered gets no exit.
// - Pairs are found first and delivered afterwards. A callback may move, resize, disable or
//   destroy anything: a component or collider that no longer exists is skipped, and an enter
//   or stay is dropped when its pair was ended by an earlier callback of the same step.
#pragma once
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

struct ColliderShape {
    Collider2D* collider;
    Shape2D shape;  // world space
};

class Physics2D {
public:
    // The frame loop's contact step.
    static void Step();

    // Colliders taking part (enabled, on active objects), in creation order.
    static std::vector<Collider2D*> OverlapPoint(Vec2 worldPoint);
    static std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius);
    static std::vector<ColliderShape> Colliders();

    // The number of pairs in contact since the last step (for tests and tools).
    static int contactCount();

private:
    friend class Collider2D;
    enum class Phase { Enter, Stay, Exit };
    static void Deliver(Phase phase, const Ref<Collider2D>& first, const Ref<Collider2D>& second);
    static void DeliverTo(Phase phase, const Ref<Collider2D>& self, const Ref<Collider2D>& other);
    static void Add(Collider2D* collider);
    static void Remove(Collider2D* collider);  // ends its contacts with exits
    static void Forget(Collider2D* collider);  // at destruction; no callbacks
};

}  // namespace engine
