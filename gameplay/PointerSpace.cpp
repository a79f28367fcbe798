/*
 * Turns window pixels into world, local and then normalised coordinates, each conversion built on
 * the one before it.
 */
#include "gameplay/PointerSpace.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

using namespace engine;

namespace PointerSpace {

Vec3 ToWorld(const Object& o, Vec2 screen) {
    // The walk starts at the object itself and goes on past the first canvas, so the outermost one
    // wins.
    const Canvas* root = nullptr;
    for (const Object* p = &o; p; p = p->parent())
        if (const auto* c = p->GetComponent<Canvas>()) root = c;
    const Vec2 w = root ? root->ScreenToWorld(screen) : screen;
    return {w.x, w.y, 0};
}

Vec2 ToLocal(const Object& space, Vec2 screen) {
    const Vec3 w = ToWorld(space, screen);
    return space.transform.WorldToLocal({w.x, w.y});
}

Vec2 NormalisedInRect(const Object& o, Vec2 screen) {
    const Vec2 local = ToLocal(o, screen);
    const Rect r = o.transform.rect();
    // An empty rectangle would divide by zero, so its centre is returned. Otherwise, with x = -50
    // and width 200, a local x of 50 gives 0.5.
    if (r.width <= 0 || r.height <= 0) return {0.5f, 0.5f};
    return {std::clamp((local.x - r.x) / r.width, 0.f, 1.f), std::clamp((local.y - r.y) / r.height, 0.f, 1.f)};
}

}  // namespace PointerSpace
