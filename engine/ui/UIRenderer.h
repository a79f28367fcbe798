// Draws every canvas: camera-drawn canvases and the world pass first, then overlays, each
// group by sorting order (ties keep scene order), each canvas in hierarchy order. The world
// pass is the world renderers outside canvases (engine/render/WorldRenderer.h), each a layer
// of its own; under a canvas they draw in their hierarchy place and take no pointers. The
// graphics' order, reversed, is the order in which pointers hit them. Below an enabled
// RectMask2D, quads are cut to the mask's rectangle on screen, and so are the areas where
// pointers hit; below an enabled Mask, to its outline (engine/ui/Mask.h).
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Renderer;

class UIRenderer {
public:
    static void Render(Renderer& renderer);
    // Graphics that pointers can hit, front-most first, as drawn in the last frame.
    static const std::vector<Ref<Graphic>>& HitOrder();
    // The topmost raycast target under a screen point (origin top-left), or null.
    static Graphic* Raycast(Vec2 screenPoint);
    // Every graphic that catches pointers at this point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
    static int graphicsDrawnLastFrame();
};

// Cuts a screen quad (origin top-left) to an upright clip rectangle and appends what is
// left to `out`, texture coordinates interpolated along. An upright quad stays one upright
// quad; a slanted one is cut exactly as a polygon and handed on as up to three quads that
// cover it (the last with two equal corners when the piece count is odd).
void ClipQuad(const DrawList::Quad& quad, const Rect& clip, std::vector<DrawList::Quad>& out);
// The same against a convex outline (either winding), for shape masks: the part inside is
// handed on as a fan of quads from its first corner (the last with two equal corners when the
// piece count is odd).
void ClipQuadToOutline(const DrawList::Quad& quad, const std::vector<Vec2>& outline, std::vector<DrawList::Quad>& out);
// The part of a convex polygon inside a convex outline.
void ClipPolygonToOutline(const std::vector<Vec2>& polygon, const std::vector<Vec2>& outline, std::vector<Vec2>& out);

}  // namespace engine
