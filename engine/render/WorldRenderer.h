// The base of components that draw quads of their own instead of a UI graphic: sprite
// renderers and particle systems.
//
// Where they draw:
// - Outside any canvas, in the world pass under the main camera (world units, y up). The pass
//   draws each renderer as a layer of its own among the camera-drawn canvases, by
//   `sortingOrder` (ties keep scene and hierarchy order); all of it comes before the
//   screen-space-overlay canvases. Without a main camera nothing of the pass is drawn.
// - Below a canvas, in their object's place among its siblings (after the graphics on their
//   own object, before their children), in that canvas's units, under its masks and canvas
//   groups; `sortingOrder` is not used there. They never catch pointers.
#pragma once
#include "engine/core/Fields.h"

namespace engine {

class Texture;

// Where a renderer's quads go: world corners (bottom-left, top-left, top-right, bottom-right)
// are mapped to the screen, faded by the canvas groups above, cut by masks, and drawn.
class QuadSink {
public:
    virtual ~QuadSink() = default;
    // `batched` quads always go to the device as geometry, so a run of them that shares a
    // texture is one draw batch; others may be blitted one by one.
    virtual void Add(const Texture* texture, const Vec2 worldCorners[4], const Vec2 uvs[4], Color color,
                     bool batched) = 0;
};

class WorldRenderer : public Component {
public:
    int sortingOrder = 0;
    template <class V>
    void Fields(V& v) {
        v("sortingOrder", sortingOrder);
    }
    virtual void Draw(QuadSink& sink) const = 0;
};

// Texture coordinates of a sprite's rectangle, bottom-left first as the corners go; the whole
// texture for a sprite without one.
void SpriteUVs(const struct Sprite* sprite, Vec2 out[4]);

}  // namespace engine
