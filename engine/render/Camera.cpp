/*
 * Keeps a list of the enabled cameras, from which main() chooses, and converts between world units
 * and screen pixels. Both conversions put the camera's position at the screen centre and flip y,
 * which grows upward in the world and downward on the screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Screen.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->object()->tag == "MainCamera") return c;
    return Cameras().empty() ? nullptr : Cameras().front();
}

// A size of 5 on a screen 1024 pixels high gives 1024 / 10 = 102.4.
float Camera::pixelsPerUnit() const { return float(Screen::height()) / (2 * orthographicSize); }

Vec2 Camera::WorldToScreen(Vec2 w) const {
    const Vec3 p = transform().position();
    const float ppu = pixelsPerUnit();
    return {Screen::width() / 2.f + (w.x - p.x) * ppu, Screen::height() / 2.f - (w.y - p.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 s) const {
    const Vec3 p = transform().position();
    const float ppu = pixelsPerUnit();
    return {p.x + (s.x - Screen::width() / 2.f) / ppu, p.y - (s.y - Screen::height() / 2.f) / ppu};
}

}  // namespace engine
