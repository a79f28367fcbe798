// Pointer events into the UI. A press finds the topmost raycast target under the pointer and
// the first object up the hierarchy from it that has a handler of the event's kind; every
// enabled handler of that kind on that object gets the event, in component order. A graphic
// without a handler still blocks what is below it. Dragging starts once the pointer has moved
// past the drag threshold; a release over the pressed object is a click, unless it was a drag.
//
// Motion is gathered while input is read and delivered once per frame and pointer
// (DispatchMoves()), with that frame's whole motion as the delta: a fast mouse that reports
// many motions in one frame makes one drag, as a finger on a phone does.
//
// At the press, the object that will take the drag (if any) hears of the potential drag
// (IInitializePotentialDragHandler) even when a button under the finger takes the press:
// a touch on a button inside a gliding list still catches the list.
//
// A mouse wheel turn goes to the first IScrollHandler up from the graphic under the mouse.
#pragma once
#include <map>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin top-left
    Vec2 pressPosition;
    Vec2 delta;          // motion since the last drag event (or the press)
    Vec2 scrollDelta;    // wheel notches of a scroll event: x to the right, y away from the user
    Ref<Object> pointerPress;  // the object whose handler took the press
    Ref<Object> pointerDrag;
    Ref<Object> hit;           // the graphic's object under the pointer
    bool dragging = false;
    bool used = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem {
public:
    static inline float dragThreshold = 10;  // pixels
    static void PointerDown(int pointerId, Vec2 screen);
    // Records the pointer's position; the drag it makes is delivered by DispatchMoves().
    static void PointerMove(int pointerId, Vec2 screen);
    // Delivers what moved since the last call, then the release.
    static void PointerUp(int pointerId, Vec2 screen);
    // A wheel turn of `notches` (x to the right, y away from the user) with the mouse at `screen`.
    static void Scroll(Vec2 screen, Vec2 notches);
    // Once per frame, after input is read: one drag event per pointer that moved.
    static void DispatchMoves();
    // Is a pointer pressed over a UI graphic right now?
    static bool IsPointerOverUI(Vec2 screen);
    static void Reset();
};

// The first component of type T on `o` or its ancestors, and the object it sits on.
template <class T>
T* FindHandler(Object* o, Object** owner = nullptr) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<T*>(c.get()); h && c->isActiveAndEnabled()) {
                if (owner) *owner = o;
                return h;
            }
    return nullptr;
}

// Every active and enabled component of type T on `o` itself, in component order.
template <class T>
std::vector<T*> HandlersOn(Object* o) {
    std::vector<T*> out;
    if (!o) return out;
    for (const auto& c : o->components())
        if (auto* h = dynamic_cast<T*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

}  // namespace engine
