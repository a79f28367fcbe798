/*
 * Turns a sprite into one textured quad: the pixel rectangle is scaled to local units around the
 * pivot, mirrored, carried to the world by the object's matrix and handed to the sink with its
 * texture coordinates.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(SpriteRenderer);

void SpriteUVs(const Sprite* sprite, Vec2 out[4]) {
    Vec2 uv0{0, 1}, uv1{1, 0};  // bottom-left and top-right; texture rows run downwards
    if (sprite && sprite->texture) {
        const float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
        // For a rect at y 32, 64 high, in a texture 256 high, the bottom is 96 / 256 = 0.375 and
        // the top 32 / 256 = 0.125.
        uv0 = {sprite->rect.x / tw, (sprite->rect.y + sprite->rect.height) / th};
        uv1 = {(sprite->rect.x + sprite->rect.width) / tw, sprite->rect.y / th};
    }
    out[0] = uv0;
    out[1] = {uv0.x, uv1.y};
    out[2] = uv1;
    out[3] = {uv1.x, uv0.y};
}

Rect SpriteRenderer::LocalBounds() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return {};
    const Vec2 size = sprite->size() / sprite->pixelsPerUnit;
    return {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
}

void SpriteRenderer::Draw(QuadSink& sink) const {
    const Rect r = LocalBounds();
    // Also guards the sprite->texture use below, since a null sprite gives an empty rectangle.
    if (r.width <= 0 || r.height <= 0) return;
    float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    const Affine m = transform().WorldMatrix();
    const Vec2 corners[4] = {m.Apply({x0, y0}), m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0})};
    Vec2 uvs[4];
    SpriteUVs(sprite.get(), uvs);
    sink.Add(sprite->texture.get(), corners, uvs, color, false);
}

}  // namespace engine
