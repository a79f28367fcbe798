// Finger targets: the four screen shapes the game is checked at, with the smallest a target may
// measure on each (about 9 mm on the device the shape stands for), and a check that an object
// is wholly on screen and at least that big both ways.
#pragma once
#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"

namespace touch {

struct Shape {
    int width, height;
    float minPixels;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

inline constexpr Shape kShapes[] = {{472, 1024, 55}, {768, 1024, 47}, {1024, 768, 47}, {2340, 1080, 126}};

inline engine::Harness::Options OptionsFor(const Shape& shape) {
    engine::Harness::Options options;
    options.width = shape.width;
    options.height = shape.height;
    return options;
}

// The object's rectangle on screen in window pixels (y down): the bounding box of its corners
// as drawn by its canvas (or the main camera).
inline engine::Rect ScreenRectOf(const engine::Object& object) {
    engine::Vec3 corners[4];
    object.transform.GetWorldCorners(corners);
    const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = engine::Camera::main();
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const engine::Vec3& c : corners) {
        const engine::Vec2 world{c.x, c.y};
        const engine::Vec2 p = canvas ? canvas->WorldToScreen(world) : camera ? camera->WorldToScreen(world) : world;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Empty when the object is active, wholly on the screen and at least the shape's size both
// ways; else a sentence saying what is wrong.
inline std::string TargetProblem(const engine::Object* object, const Shape& shape) {
    if (!object) return "missing";
    if (!object->activeInHierarchy()) return object->name + " is not shown";
    const engine::Rect r = ScreenRectOf(*object);
    const auto px = [](float v) { return std::to_string(int(v + 0.5f)); };
    const std::string where = object->name + " at (" + px(r.x) + ", " + px(r.y) + ") " + px(r.width) + " x " +
                              px(r.height) + " px";
    constexpr float kSlack = 0.5f;  // pixel rounding
    if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > float(engine::Screen::width()) + kSlack ||
        r.y + r.height > float(engine::Screen::height()) + kSlack)
        return where + " is cut by the screen's edge";
    if (std::min(r.width, r.height) + kSlack < shape.minPixels)
        return where + " is smaller than " + px(shape.minPixels) + " px";
    return {};
}

}  // namespace touch
