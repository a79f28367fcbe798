// Where a UI object is drawn on screen, and whether a child's fingertip can use it there: whole
// inside the screen, and no side shorter than 9 mm on the device a screen shape stands for.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace touch {

struct ScreenRect {
    float left, top, right, bottom;  // window pixels, y down
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float shortSide() const { return std::min(width(), height()); }
};

// The object's rectangle as drawn (rotation and every scale above it included), bounded.
inline ScreenRect RectOnScreen(const engine::Object& o) {
    engine::Vec3 corners[4];
    o.transform.GetWorldCorners(corners);
    const auto* canvas = o.GetComponentInParent<engine::Canvas>();
    ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec3& c : corners) {
        const engine::Vec2 p = canvas ? canvas->WorldToScreen(c.xy()) : c.xy();
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::min(r.top, p.y);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// A screen shape and the fewest pixels 9 mm make on the device it stands for.
struct Shape {
    int width, height;
    float minTarget;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
inline void PrintTo(const Shape& s, std::ostream* os) { *os << s.name(); }
inline constexpr float kEdgeSlack = 0.5f;  // rounding of the rectangle's corners

inline ::testing::AssertionResult Describe(const std::string& what, const ScreenRect& r) {
    return ::testing::AssertionFailure() << what << " at (" << r.left << ", " << r.top << ")-(" << r.right << ", "
                                         << r.bottom << ")";
}

// Whole inside the screen.
inline ::testing::AssertionResult OnScreen(const engine::Object* o, const Shape& s) {
    if (!o) return ::testing::AssertionFailure() << "no object";
    const ScreenRect r = RectOnScreen(*o);
    if (r.left < -kEdgeSlack || r.top < -kEdgeSlack || r.right > s.width + kEdgeSlack ||
        r.bottom > s.height + kEdgeSlack)
        return Describe(o->name + " is cut by the screen's edge", r);
    return ::testing::AssertionSuccess();
}

// Whole inside the screen and at least the shape's touch size each way.
inline ::testing::AssertionResult UsableTarget(const engine::Object* o, const Shape& s) {
    if (auto on = OnScreen(o, s); !on) return on;
    const ScreenRect r = RectOnScreen(*o);
    if (r.shortSide() + kEdgeSlack < s.minTarget)
        return Describe(o->name + " is " + std::to_string(int(r.width())) + " x " + std::to_string(int(r.height())) +
                            " px, under " + std::to_string(int(s.minTarget)),
                        r);
    return ::testing::AssertionSuccess();
}

}  // namespace touch
