/*
 * Turns pointer and wheel input into handler calls on UI objects. PointerDown() opens an entry for
 * the pointer id and picks its press and drag objects by raycast; PointerMove() only stores a
 * position, which DispatchMoves() later turns into drag events; PointerUp() removes the entry and
 * delivers the release, then the end of the drag or the click. The entries live in one shared map
 * that handlers can change by calling back in, so DispatchMoves() and PointerUp() deliver from
 * copies.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

namespace engine {
namespace {

struct Pointer {
    PointerEventData data;
    Vec2 latest;         // where the pointer is, delivered or not
    bool moved = false;  // `latest` is newer than what handlers have seen
};

std::map<int, Pointer>& Pointers() {
    static std::map<int, Pointer> pointers;
    return pointers;
}

// Calls `call` on every handler of kind T on `o`. A handler may destroy objects or end the
// pointer's press; the list is taken first and each handler checked before it is called.
template <class T, class F>
void Deliver(Object* o, F&& call) {
    if (!o) return;
    // An earlier handler may have destroyed h, so h is only compared with the object's current
    // components and not used until it is found among them.
    Ref<Object> target = o;
    for (T* h : HandlersOn<T>(o)) {
        if (!target) return;
        bool stillThere = false;
        for (const auto& c : target->components())
            if (dynamic_cast<T*>(c.get()) == h && c->isActiveAndEnabled()) stillThere = true;
        if (stillThere) call(*h);
    }
}

void DeliverMove(PointerEventData& e, Vec2 screen) {
    // The delta counts from the last delivered position, even while no drag has begun. Pressed at
    // x 100 with frames at 106 and 112, the first stays under a threshold of 10; the second begins
    // the drag, and both OnBeginDrag and OnDrag see a delta of 6.
    e.delta = screen - e.position;
    e.position = screen;
    Object* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging && (screen - e.pressPosition).Length() >= EventSystem::dragThreshold) {
        e.dragging = true;
        Deliver<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    // The drag object is read again because OnBeginDrag may have destroyed or replaced it.
    if (e.dragging) Deliver<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

}  // namespace

void EventSystem::PointerDown(int id, Vec2 screen) {
    Pointer& p = Pointers()[id];
    // Clears what an earlier press with the same id left if its release never came.
    p = Pointer{};
    p.latest = screen;
    PointerEventData& e = p.data;
    e.pointerId = id;
    e.position = e.pressPosition = screen;
    Graphic* g = UIRenderer::Raycast(screen);
    // The entry stays without press or drag objects, so later moves and the release reach no
    // handler.
    if (!g) return;
    e.hit = g->object();
    Object* owner = nullptr;
    if (FindHandler<IPointerDownHandler>(g->object(), &owner)) {
        e.pointerPress = owner;
        Deliver<IPointerDownHandler>(owner, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    } else if (FindHandler<IPointerClickHandler>(g->object(), &owner)) {
        // Nothing is called yet; the owner is remembered so that the release can recognise a
        // click.
        e.pointerPress = owner;
    }
    Object* dragOwner = nullptr;
    if (FindHandler<IDragHandler>(g->object(), &dragOwner) || FindHandler<IBeginDragHandler>(g->object(), &dragOwner))
        e.pointerDrag = dragOwner;
    if (Object* drag = e.pointerDrag.get())
        Deliver<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Scroll(Vec2 screen, Vec2 notches) {
    if (notches == Vec2{0, 0}) return;
    Graphic* g = UIRenderer::Raycast(screen);
    Object* owner = nullptr;
    if (!g || !FindHandler<IScrollHandler>(g->object(), &owner)) return;
    PointerEventData e;
    e.position = e.pressPosition = screen;
    e.hit = g->object();
    e.scrollDelta = notches;
    Deliver<IScrollHandler>(owner, [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::PointerMove(int id, Vec2 screen) {
    auto it = Pointers().find(id);
    if (it == Pointers().end()) return;
    it->second.latest = screen;
    it->second.moved = true;
}

void EventSystem::DispatchMoves() {
    // The ids are collected first because a handler may erase entries, which would break a loop
    // over the map.
    std::vector<int> ids;
    for (auto& [id, p] : Pointers())
        if (p.moved) ids.push_back(id);
    for (int id : ids) {
        // A handler may have released or reset pointers.
        auto it = Pointers().find(id);
        if (it == Pointers().end() || !it->second.moved) continue;
        it->second.moved = false;
        PointerEventData e = it->second.data;
        DeliverMove(e, it->second.latest);
        // Written back only if the entry survived the handlers; otherwise a released pointer would
        // come back.
        if (auto again = Pointers().find(id); again != Pointers().end()) again->second.data = e;
    }
}

void EventSystem::PointerUp(int id, Vec2 screen) {
    auto it = Pointers().find(id);
    if (it == Pointers().end()) return;
    // Copied and erased before any handler runs, so a handler that resets or presses anew cannot
    // disturb this release.
    Pointer p = it->second;
    Pointers().erase(it);
    PointerEventData& e = p.data;
    // This last motion can itself cross the threshold, which makes the release end a drag instead
    // of clicking.
    if (screen != e.position) DeliverMove(e, screen);
    e.delta = {0, 0};
    if (Object* press = e.pointerPress.get())
        Deliver<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (e.dragging) {
        Deliver<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    } else if (Object* press = e.pointerPress.get()) {
        Graphic* g = UIRenderer::Raycast(screen);
        Object* owner = nullptr;
        // The search climbs from whatever graphic is under the pointer, so a release over a child
        // of the pressed object still clicks.
        if (g && FindHandler<IPointerClickHandler>(g->object(), &owner) && owner == press)
            Deliver<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
}

bool EventSystem::IsPointerOverUI(Vec2 screen) { return UIRenderer::Raycast(screen) != nullptr; }

void EventSystem::Reset() { Pointers().clear(); }

}  // namespace engine
