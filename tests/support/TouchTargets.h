// Finger targets: where a UI object is drawn on screen, and whether a child's fingertip can use
// it there. The four screen shapes the game is checked at carry the smallest a target may measure
// on each (about 9 mm on the device the shape stands for); a target is whole inside the screen and
// at least that big both ways.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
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
inline void PrintTo(const Shape& s, std::ostream* os) { *os << s.Name(); }

inline constexpr Shape kShapes[] = {{472, 1024, 55}, {768, 1024, 47}, {1024, 768, 47}, {2340, 1080, 126}};

inline engine::Harness::Options OptionsFor(const Shape& shape) {
    engine::Harness::Options options;
    options.width = shape.width;
    options.height = shape.height;
    return options;
}

struct ScreenRect {
    float left, top, right, bottom;  // window pixels, y down
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float shortSide() const { return std::min(width(), height()); }
};

// The object's rectangle as drawn by its canvas (or the main camera), rotation and every scale
// above it included: the bounding box of its corners.
inline ScreenRect RectOnScreen(const engine::Object& o) {
    engine::Vec3 corners[4];
    o.transform.GetWorldCorners(corners);
    const engine::Canvas* canvas = o.GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = engine::Camera::main();
    ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec3& c : corners) {
        const engine::Vec2 world{c.x, c.y};
        const engine::Vec2 p = canvas ? canvas->WorldToScreen(world) : camera ? camera->WorldToScreen(world) : world;
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::min(r.top, p.y);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}
// The same as a rectangle (x, y, width, height).
inline engine::Rect ScreenRectOf(const engine::Object& o) {
    const ScreenRect r = RectOnScreen(o);
    return {r.left, r.top, r.width(), r.height()};
}

inline constexpr float kEdgeSlack = 0.5f;  // rounding of the rectangle's corners

inline ::testing::AssertionResult Describe(const std::string& what, const ScreenRect& r) {
    return ::testing::AssertionFailure() << what << " at (" << r.left << ", " << r.top << ")-(" << r.right << ", "
                                         << r.bottom << ")";
}

// Whole inside the screen.
inline ::testing::AssertionResult OnScreen(const engine::Object* o, const Shape& s) {
    if (!o) return ::testing::AssertionFailure() << "no object";
    const ScreenRect r = RectOnScreen(*o);
    if (r.left < -kEdgeSlack || r.top < -kEdgeSlack || r.right > float(s.width) + kEdgeSlack ||
        r.bottom > float(s.height) + kEdgeSlack)
        return Describe(o->name + " is cut by the screen's edge", r);
    return ::testing::AssertionSuccess();
}

// Whole inside the screen and at least the shape's touch size each way.
inline ::testing::AssertionResult UsableTarget(const engine::Object* o, const Shape& s) {
    if (auto on = OnScreen(o, s); !on) return on;
    const ScreenRect r = RectOnScreen(*o);
    if (r.shortSide() + kEdgeSlack < s.minPixels)
        return Describe(o->name + " is " + std::to_string(int(r.width())) + " x " + std::to_string(int(r.height())) +
                            " px, under " + std::to_string(int(s.minPixels)),
                        r);
    return ::testing::AssertionSuccess();
}

// Empty when the object is shown and a usable target on the screen now; else a sentence saying
// what is wrong.
inline std::string TargetProblem(const engine::Object* object, const Shape& shape) {
    if (object && !object->activeInHierarchy()) return object->name + " is not shown";
    const Shape screen{engine::Screen::width(), engine::Screen::height(), shape.minPixels};
    const ::testing::AssertionResult usable = UsableTarget(object, screen);
    return usable ? std::string() : std::string(usable.message());
}

}  // namespace touch
