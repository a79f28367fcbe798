#include "engine/ui/EventSystem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

namespace engine {
namespace {
std::map<int, PointerEventData>& Pointers() {
    static std::map<int, PointerEventData> pointers;
    return pointers;
}
}  // namespace

void EventSystem::PointerDown(int id, Vec2 screen) {
    PointerEventData& e = Pointers()[id];
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = screen;
    Graphic* g = UIRenderer::Raycast(screen);
    if (!g) return;
    e.hit = g->object();
    Object* owner = nullptr;
    if (auto* h = FindHandler<IPointerDownHandler>(g->object(), &owner)) {
        e.pointerPress = owner;
        h->OnPointerDown(e);
    } else if (FindHandler<IPointerClickHandler>(g->object(), &owner)) {
        e.pointerPress = owner;
    }
    Object* dragOwner = nullptr;
    if (FindHandler<IDragHandler>(g->object(), &dragOwner) || FindHandler<IBeginDragHandler>(g->object(), &dragOwner))
        e.pointerDrag = dragOwner;
}

void EventSystem::PointerMove(int id, Vec2 screen) {
    auto it = Pointers().find(id);
    if (it == Pointers().end()) return;
    PointerEventData& e = it->second;
    e.delta = screen - e.position;
    e.position = screen;
    Object* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging && (screen - e.pressPosition).Length() >= dragThreshold) {
        e.dragging = true;
        if (auto* h = FindHandler<IBeginDragHandler>(drag)) h->OnBeginDrag(e);
    }
    if (e.dragging)
        if (auto* h = FindHandler<IDragHandler>(e.pointerDrag.get())) h->OnDrag(e);
}

void EventSystem::PointerUp(int id, Vec2 screen) {
    auto it = Pointers().find(id);
    if (it == Pointers().end()) return;
    PointerEventData e = it->second;
    Pointers().erase(it);
    e.delta = screen - e.position;
    e.position = screen;
    if (Object* press = e.pointerPress.get())
        if (auto* h = FindHandler<IPointerUpHandler>(press)) h->OnPointerUp(e);
    if (e.dragging) {
        if (Object* drag = e.pointerDrag.get())
            if (auto* h = FindHandler<IEndDragHandler>(drag)) h->OnEndDrag(e);
    } else if (Object* press = e.pointerPress.get()) {
        Graphic* g = UIRenderer::Raycast(screen);
        Object* owner = nullptr;
        if (g && FindHandler<IPointerClickHandler>(g->object(), &owner) && owner == press)
            if (auto* h = FindHandler<IPointerClickHandler>(press)) h->OnPointerClick(e);
    }
}

bool EventSystem::IsPointerOverUI(Vec2 screen) { return UIRenderer::Raycast(screen) != nullptr; }

void EventSystem::Reset() { Pointers().clear(); }

}  // namespace engine
