/*
 * Finds the upright screen box around the object's four world corners, so a tilted rectangle gets
 * a box larger than itself.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(RectMask2D);

Rect RectMask2D::ScreenRect(const Canvas& canvas) const {
    Vec3 corners[4];
    transform().GetWorldCorners(corners);
    // Starting from a real corner keeps the origin from stretching the box.
    Vec2 lo = canvas.WorldToScreen(corners[0].xy()), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = canvas.WorldToScreen(corners[i].xy());
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
