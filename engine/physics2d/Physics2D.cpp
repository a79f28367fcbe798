/*
 * Finds which colliders overlap at each step and turns the difference from the step before into
 * enter, stay and exit callbacks. Step gathers world shapes, sweeps them into a sorted list of
 * pairs, merges that with g_contacts and replaces it before delivering anything. Callbacks can
 * come back in through Remove, which takes pairs out of g_contacts, so enters and stays are looked
 * up again first. The queries share Gather and the shape test but leave the contacts alone. The
 * lists are file-wide and have no lock, so calls must not overlap between threads.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Colliders that are enabled on active objects: added by OnEnable, removed by OnDisable.
std::vector<Collider2D*> g_colliders;

// Colliders already reported for a shape that is not a finite number: one warning each.
std::unordered_set<uint64_t> g_warned;

// Ordered and matched by serials alone, so a pair can still be compared after one of its colliders
// is gone; the Refs tell whether both still exist.
struct Contact {
    uint64_t firstSerial, secondSerial;  // firstSerial < secondSerial
    Ref<Collider2D> first, second;
    bool entered = false;  // its enter has been delivered, so it is owed an exit
    bool operator<(const Contact& o) const {
        return std::tie(firstSerial, secondSerial) < std::tie(o.firstSerial, o.secondSerial);
    }
};
// Pairs overlapping at the last step, sorted; the only place contacts are kept.
std::vector<Contact> g_contacts;

// The older collider goes first, so a pair has one key whichever way round it was found: serials 7
// and 3 give (3, 7).
Contact MakeContact(Collider2D* a, Collider2D* b) {
    if (b->serial() < a->serial()) std::swap(a, b);
    return {a->serial(), b->serial(), Ref<Collider2D>(a), Ref<Collider2D>(b)};
}

// The live record of a pair, or null when the pair has ended since.
Contact* FindContact(const Contact& key) {
    // The binary search relies on g_contacts staying sorted. The pointer returned holds only until
    // the list next changes.
    auto it = std::lower_bound(g_contacts.begin(), g_contacts.end(), key);
    return it != g_contacts.end() && !(key < *it) ? &*it : nullptr;
}

bool Intersect(const Rect& a, const Rect& b) {
    // Touching edges count, to agree with Overlaps; a strict test would lose pairs that only
    // touch.
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

struct Entry {
    Collider2D* collider;
    Shape2D shape;
    Rect bounds;
};

// The colliders taking part, in creation order, with their world shapes.
std::vector<Entry> Gather(bool warn) {
    std::vector<Collider2D*> colliders = g_colliders;
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
    std::vector<Entry> out;
    out.reserve(colliders.size());
    for (Collider2D* c : colliders) {
        if (!c->isActiveAndEnabled()) continue;
        const Shape2D shape = c->WorldShape();
        if (!shape.IsFinite()) {
            // insert succeeds only the first time for a serial, which limits the warning to one
            // per collider.
            if (warn && g_warned.insert(c->serial()).second)
                Log::Warning("The collider on [" + c->object()->name + "] has a size, offset or transform that " +
                             "is not a finite number; it is left out of contacts");
            continue;
        }
        out.push_back({c, shape, shape.Bounds()});
    }
    return out;
}

bool Reportable(const Collider2D& a, const Collider2D& b) {
    return a.object() != b.object() && (a.isTrigger || b.isTrigger);
}

// Sort and sweep along x, then the exact test; the result is sorted like g_contacts.
std::vector<Contact> FindOverlaps(const std::vector<Entry>& entries) {
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return entries[a].bounds.x < entries[b].bounds.x; });
    std::vector<Contact> found;
    std::vector<int> open;
    for (int i : order) {
        const Entry& e = entries[i];
        // Boxes come in order of their left edge, so one that ends left of this edge cannot meet
        // any later box either. With spans 0..2, 1..3 and 5..6, the first two are compared and
        // both are dropped when the third arrives.
        std::erase_if(open, [&](int j) { return entries[j].bounds.x + entries[j].bounds.width < e.bounds.x; });
        for (int j : open) {
            const Entry& o = entries[j];
            if (Intersect(e.bounds, o.bounds) && Reportable(*e.collider, *o.collider) && Overlaps(e.shape, o.shape))
                found.push_back(MakeContact(e.collider, o.collider));
        }
        open.push_back(i);
    }
    // Pairs were found in sweep order; the merge in Step and the search in FindContact need them
    // by serial.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

void Physics2D::Add(Collider2D* collider) {
    // A second entry would make Gather list the collider twice and report its pairs twice.
    if (std::find(g_colliders.begin(), g_colliders.end(), collider) == g_colliders.end())
        g_colliders.push_back(collider);
}

void Physics2D::Remove(Collider2D* collider) {
    std::erase(g_colliders, collider);
    std::vector<Contact> ended;
    // The pairs leave g_contacts before any exit is delivered, so a callback that calls Remove
    // again neither disturbs a list being walked nor causes a second exit.
    std::erase_if(g_contacts, [&](const Contact& c) {
        const bool mine = c.firstSerial == collider->serial() || c.secondSerial == collider->serial();
        if (mine) ended.push_back(c);
        return mine;
    });
    for (const Contact& c : ended)
        if (c.entered) Deliver(Phase::Exit, c.first, c.second);
}

void Physics2D::Forget(Collider2D* collider) {
    std::erase(g_colliders, collider);
    std::erase_if(g_contacts, [&](const Contact& c) {
        return c.firstSerial == collider->serial() || c.secondSerial == collider->serial();
    });
}

void Physics2D::DeliverTo(Phase phase, const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    if (!self || !other) return;
    std::vector<Ref<Component>> targets;
    // Works from a copy of the component list, since a callback may add or destroy components;
    // each target and the other collider are checked again before every call.
    for (const auto& c : self->object()->components()) targets.emplace_back(c.get());
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        Collider2D* o = other.get();
        if (!c || !o) continue;
        switch (phase) {
            case Phase::Enter: c->OnTriggerEnter2D(*o); break;
            case Phase::Stay: c->OnTriggerStay2D(*o); break;
            case Phase::Exit: c->OnTriggerExit2D(*o); break;
        }
    }
}

void Physics2D::Deliver(Phase phase, const Ref<Collider2D>& first, const Ref<Collider2D>& second) {
    DeliverTo(phase, first, second);
    DeliverTo(phase, second, first);
}

void Physics2D::Step() {
    std::vector<Contact> now = FindOverlaps(Gather(true));
    std::vector<Contact> exits, enters, stays;
    auto was = g_contacts.begin();
    for (Contact& c : now) {
        // Both lists are sorted, so one pass is enough: old pairs (1,2), (1,4) against new (1,4),
        // (2,3) give an exit for (1,2), a stay for (1,4) and an enter for (2,3).
        for (; was != g_contacts.end() && *was < c; ++was) exits.push_back(*was);
        if (was != g_contacts.end() && !(c < *was)) {
            // The new record replaces the old one, so the flag must be carried over or the pair
            // would lose its exit.
            c.entered = was->entered;
            stays.push_back(c);
            ++was;
        } else {
            enters.push_back(c);
        }
    }
    exits.insert(exits.end(), was, g_contacts.end());
    g_contacts = std::move(now);

    // Callbacks may end pairs (Remove); look each one up again before delivering.
    for (const Contact& c : exits)
        if (c.entered) Deliver(Phase::Exit, c.first, c.second);
    for (const Contact& c : enters)
        if (Contact* live = FindContact(c)) {
            // Set before delivering: if the callback disables one of the colliders, Remove must
            // already see that an exit is owed. That may also erase the record, so live is not
            // used afterwards.
            live->entered = true;
            Deliver(Phase::Enter, c.first, c.second);
        }
    for (const Contact& c : stays)
        if (FindContact(c)) Deliver(Phase::Stay, c.first, c.second);
}

std::vector<Collider2D*> Physics2D::OverlapPoint(Vec2 worldPoint) { return OverlapCircle(worldPoint, 0); }

std::vector<Collider2D*> Physics2D::OverlapCircle(Vec2 center, float radius) {
    // A negative radius becomes 0, a point; so does NaN, because std::max returns its first
    // argument when the comparison fails.
    const Shape2D circle = Shape2D::Circle(center, std::max(0.f, radius));
    std::vector<Collider2D*> out;
    for (const Entry& e : Gather(false))
        if (Overlaps(e.shape, circle)) out.push_back(e.collider);
    return out;
}

std::vector<ColliderShape> Physics2D::Colliders() {
    std::vector<ColliderShape> out;
    for (const Entry& e : Gather(false)) out.push_back({e.collider, e.shape});
    return out;
}

int Physics2D::contactCount() { return int(g_contacts.size()); }

}  // namespace engine
