// Pointer events into the UI. A press finds the topmost raycast target under the pointer
// and hands the event to the first handler up the hierarchy from it. A graphic without a
// handler still blocks what is below it. Dragging starts once the pointer has moved past
// the drag threshold; a release over the pressed handler is a click, unless it was a drag.
#pragma once
#include <map>

#include "engine/core/Fields.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin top-left
    Vec2 pressPosition;
    Vec2 delta;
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
    static void PointerMove(int pointerId, Vec2 screen);
    static void PointerUp(int pointerId, Vec2 screen);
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

}  // namespace engine
