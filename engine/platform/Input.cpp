#include "engine/platform/Input.h"

#include "engine/ui/EventSystem.h"

namespace engine {

void Input::PointerDown(int id, Vec2 p) {
    pointerDown_ = pointerHeld_ = true;
    pointerPosition_ = p;
    EventSystem::PointerDown(id, p);
}

void Input::PointerMove(int id, Vec2 p) {
    pointerPosition_ = p;
    EventSystem::PointerMove(id, p);
}

void Input::PointerUp(int id, Vec2 p) {
    pointerUp_ = true;
    pointerHeld_ = false;
    pointerPosition_ = p;
    EventSystem::PointerUp(id, p);
}

}  // namespace engine
