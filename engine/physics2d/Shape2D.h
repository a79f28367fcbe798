// World-space shapes of 2D colliders and the overlap test between them.
//
// A shape is a parallelogram core, centre ± axisX ± axisY, grown outwards by `radius`:
//   box      the core is the box (a parallelogram when a parent scales unevenly and rotates),
//            radius 0;
//   capsule  the core is the segment between the centres of the two end caps, radius the caps';
//   circle   a point core with a radius (the circle queries).
// Shapes that only touch count as overlapping.
#pragma once
#include "engine/math/Vec.h"

namespace engine {

struct Shape2D {
    Vec2 center;
    Vec2 axisX, axisY;  // half extents of the core
    float radius = 0;

    static Shape2D Circle(Vec2 center, float radius) { return {center, {}, {}, radius}; }
    Rect Bounds() const;
    bool IsFinite() const;
};

bool Overlaps(const Shape2D& a, const Shape2D& b);
inline bool Contains(const Shape2D& shape, Vec2 point) { return Overlaps(shape, Shape2D::Circle(point, 0)); }

}  // namespace engine
