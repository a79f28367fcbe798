// A sprite in the world: the sprite's rectangle around its pivot, `pixelsPerUnit` of the
// sprite's pixels to one unit of the object's space, tinted by `color`. `flipX` / `flipY`
// mirror the picture about the pivot. Drawn as WorldRenderer.h says: in the world pass, or in
// its place under a canvas.
#pragma once
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class SpriteRenderer : public WorldRenderer {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    template <class V>
    void Fields(V& v) {
        WorldRenderer::Fields(v);
        v("sprite", sprite);
        v("color", color);
        v("flipX", flipX);
        v("flipY", flipY);
    }
    // The rectangle in the object's local units (origin at the pivot); empty without a sprite.
    Rect LocalBounds() const;
    void Draw(QuadSink& sink) const override;
};

}  // namespace engine
