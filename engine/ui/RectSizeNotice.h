// Tells a listener when a rectangle's size has changed, whatever changed it: its own size
// delta or anchors, a layout group, a parent's size, the screen.
//
// Sizes are compared once a frame, after the layout has settled and before drawing (the
// frame loop calls DeliverAll()), against the size seen at the previous check; a size that
// changes and changes back within one frame goes unnoticed. A rectangle whose object is
// inactive is not checked: once active again a size that differs from the last one seen is
// reported. A listener may change sizes itself; that is noticed at the next frame's check.
//
//   sizeWatch_ = RectSizeNotice::Watch(object(), [this](Vec2 size) { Recompute(); });
//
// The watch ends when the returned connection goes, or when the object is destroyed.
#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/math/Vec.h"

namespace engine {

class Object;

class RectSizeNotice {
public:
    [[nodiscard]] static Connection Watch(Object* rect, std::function<void(Vec2 size)> onChanged);
    // Frame loop: one check of every watched rectangle.
    static void DeliverAll();
    static int watchCount();
};

}  // namespace engine
