// Draws every canvas: camera-drawn canvases first, then overlays, each group by sorting
// order (ties keep scene order), each canvas in hierarchy order. The same order, reversed,
// is the order in which pointers hit graphics.
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {

class Renderer;
class Graphic;

class UIRenderer {
public:
    static void Render(Renderer& renderer);
    // Graphics that pointers can hit, front-most first, as drawn in the last frame.
    static const std::vector<Ref<Graphic>>& HitOrder();
    // The topmost raycast target under a screen point (origin top-left), or null.
    static Graphic* Raycast(Vec2 screenPoint);
    static int graphicsDrawnLastFrame();
};

// The centre of an object's rectangle in screen pixels (origin top-left), as drawn.
bool ScreenCentreOf(const class Object* object, Vec2& out);

}  // namespace engine
