// Clips everything drawn below its object (its children and their subtrees, not the
// object's own graphics) to the object's rectangle on screen, within any outer mask's. Pointers
// hit the clipped graphics only inside the visible part. A rotated mask clips to the upright
// box around its rectangle on screen.
#pragma once
#include "engine/core/Fields.h"

namespace engine {

class Canvas;

class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
public:
    // The rectangle's upright bounding box in screen pixels (origin top-left) on `canvas`.
    Rect ScreenRect(const Canvas& canvas) const;
};

}  // namespace engine
