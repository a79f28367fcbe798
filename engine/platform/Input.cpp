/*
 * Passes pointer events on to EventSystem after recording them as this frame's flags, the set of
 * held ids and the last position. A move or release counts only if its id was accepted at the
 * press.
 */
#include "engine/platform/Input.h"

#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool Input::Follows(int id) {
    if (Screen::multiTouchEnabled()) return true;
    // A held id passes too, so a repeated press of the followed pointer is accepted.
    return held_.empty() || held_.count(id) > 0;
}

void Input::PointerDown(int id, Vec2 p) {
    if (!Follows(id)) return;
    pointerDown_ = true;
    held_.insert(id);
    pointerPosition_ = p;
    EventSystem::PointerDown(id, p);
}

void Input::PointerMove(int id, Vec2 p) {
    if (!held_.count(id)) return;
    pointerPosition_ = p;
    EventSystem::PointerMove(id, p);
}

void Input::PointerUp(int id, Vec2 p) {
    if (!held_.count(id)) return;
    pointerUp_ = true;
    held_.erase(id);
    pointerPosition_ = p;
    EventSystem::PointerUp(id, p);
}

void Input::Scroll(Vec2 at, Vec2 notches) { EventSystem::Scroll(at, notches); }

}  // namespace engine
