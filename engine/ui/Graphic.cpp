/*
 * Turns images into textured quads, tests points against the quads last drawn, reads and writes
 * the material field, and sizes rectangles to an aspect ratio. Image::Emit() works out corners in
 * world space with matching texture coordinates and hands them to DrawList::Add(), which converts
 * the corners to screen pixels through the list's canvas and multiplies in the list's alpha.
 * HitLastFrame() relies on stored screen corners and clip, not on the current transform.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(Image);
ENGINE_REGISTER_COMPONENT(AspectRatioFitter);

void DrawList::Add(const Texture* texture, const Vec2 worldCorners[4], const Vec2 uvs[4], Color c) {
    Quad q;
    q.texture = texture;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = canvas->WorldToScreen(worldCorners[i]);
        q.uvs[i] = uvs[i];
    }
    c.a *= alpha;
    q.color = c;
    quads.push_back(q);
}

namespace {
// The sign tells on which side of the line from a to b the point p lies; zero means on the line.
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
}  // namespace

bool Graphic::HitLastFrame(Vec2 p) const {
    if (!drawn_) return false;
    // The right and bottom edges are excluded, so clips that share an edge never both accept a
    // point on it.
    if (clipped_ && !(p.x >= clip_.x && p.x < clip_.x + clip_.width && p.y >= clip_.y && p.y < clip_.y + clip_.height))
        return false;
    // A point inside a convex quad lies on the same side of all four edges, whichever way the
    // corners wind. Seeing both signs means outside; a zero sets neither flag, so points on an
    // edge still count.
    bool neg = false, pos = false;
    for (int i = 0; i < 4; ++i) {
        const float c = Cross(screenCorners_[i], screenCorners_[(i + 1) % 4], p);
        neg |= c < 0;
        pos |= c > 0;
    }
    // A quad shrunk to a point or a line (a graphic scaled to zero) covers nothing.
    return neg != pos;
}

void FieldIO<Material>::Read(const Json& j, Material& value, LoadContext& context) {
    // Set first, so null, a wrong type and an unknown name all leave None; only the last two are
    // reported.
    value = Material::None;
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "a material name (\"Inactive\") or null", j);
    const std::string name = j.get<std::string>();
    if (name == "Inactive") value = Material::Inactive;
    else if (!name.empty() && name != "None") fields::ReportBadField(context, "a material name (\"Inactive\") or null", j);
}

void FieldIO<Material>::Write(Json& out, const Material& value) {
    out = value == Material::Inactive ? Json("Inactive") : Json(nullptr);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    // A sprite with 200 pixels per unit gets half its size() in canvas units, one with 100 its
    // full size().
    const float unitsPerPixel = 100.f / sprite->pixelsPerUnit;
    transform().SetSize(sprite->size() * unitsPerPixel);
}

void Image::Emit(DrawList& list) const {
    if (!HasPicture()) {
        if (!plainRect) return;
        const Rect r = transform().rect();
        const Affine m = transform().WorldMatrix();
        const Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                           m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
        const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        list.Add(nullptr, c, uv, color);
        return;
    }
    Rect r = transform().rect();
    const Affine m = transform().WorldMatrix();
    const Texture* tex = sprite->texture.get();
    Color tint = color;
    if (material == Material::Inactive) {
        // Swapped before the texture coordinates are worked out, since they divide by the size of
        // the texture really drawn. White becomes 0.85, 0.85, 0.88 with alpha 0.9.
        tex = tex->Greyscale();
        tint = {color.r * 0.85f, color.g * 0.85f, color.b * 0.88f, color.a * 0.9f};
    }
    // uv0 = bottom-left in texture space
    const Vec2 uv0{sprite->rect.x / tex->width(), (sprite->rect.y + sprite->rect.height) / tex->height()};
    // Here v grows downwards: a sprite at y 10 with height 20 in a texture 100 high has 0.3 at its
    // bottom and 0.1 at its top.
    const Vec2 uv1{(sprite->rect.x + sprite->rect.width) / tex->width(), sprite->rect.y / tex->height()};
    if (preserveAspect && sprite->rect.height > 0 && r.height > 0) {
        // The longer side shrinks and the pivot shares out the space left over. A 200 x 100 sprite
        // in a 100 x 100 rectangle becomes 50 high, and a pivot y of 0.5 moves it up by 25.
        const float sa = sprite->rect.width / sprite->rect.height, ra = r.width / r.height;
        if (sa > ra) {
            const float h = r.width / sa;
            r.y += (r.height - h) * transform().pivot.y;
            r.height = h;
        } else {
            const float w = r.height * sa;
            r.x += (r.width - w) * transform().pivot.x;
            r.width = w;
        }
    }
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        const Vec2 c[4] = {m.Apply({x0, y0}), m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0})};
        const Vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        list.Add(tex, c, uv, tint);
    };
    const Border b = sprite->border;
    if (type != ImageType::Sliced || b == Border{}) {
        quad(r.x, r.y, r.x + r.width, r.y + r.height, uv0.x, uv0.y, uv1.x, uv1.y);
        return;
    }
    // Nine slices: corners keep their size, edges and centre stretch.
    const float units = 100.f / sprite->pixelsPerUnit;
    float l = b.left * units, rr = b.right * units, bo = b.bottom * units, t = b.top * units;
    // Borders too wide for the rectangle shrink together, each axis by itself: 30 and 30 in a
    // width of 40 become 20 and 20, and the middle column is empty.
    const float sx = (l + rr) > r.width ? r.width / (l + rr) : 1, sy = (bo + t) > r.height ? r.height / (bo + t) : 1;
    l *= sx, rr *= sx, bo *= sy, t *= sy;
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + bo, r.y + r.height - t, r.y + r.height};
    const float tw = float(tex->width()), th = float(tex->height());
    // Uses the unscaled borders, so shrunken corners show their whole picture squeezed rather than
    // cut off.
    const float us[4] = {uv0.x, uv0.x + b.left / tw, uv1.x - b.right / tw, uv1.x};
    const float vs[4] = {uv0.y, uv0.y - b.bottom / th, uv1.y + b.top / th, uv1.y};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
        }
}

void AspectRatioFitter::Apply() {
    Transform& t = transform();
    if (aspectMode == AspectMode::None || aspectRatio <= 0 || !t.isRect) return;
    const Object* p = object()->parent();
    // Without a rectangular parent the size is zero, and the two parent modes then leave
    // everything as it is.
    const Vec2 ps = p && p->transform.isRect ? p->transform.size() : Vec2{};
    Vec2 size = t.size();
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight: size.y = size.x / aspectRatio; break;
        case AspectMode::HeightControlsWidth: size.x = size.y * aspectRatio; break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            if (ps.x <= 0 || ps.y <= 0) return;
            // In a 200 x 100 parent with ratio 1, FitInParent follows the height and gives 100 x
            // 100, while EnvelopeParent follows the width and gives 200 x 200.
            const bool widthBound = (ps.x / ps.y > aspectRatio) == (aspectMode == AspectMode::EnvelopeParent);
            size = widthBound ? Vec2{ps.x, ps.x / aspectRatio} : Vec2{ps.y * aspectRatio, ps.y};
            // Both parent modes centre the rectangle on each call, replacing any anchors and
            // position set by hand.
            t.anchorMin = t.anchorMax = {0.5f, 0.5f};
            t.anchoredPosition = {0, 0};
            break;
        }
        case AspectMode::None: break;
    }
    t.SetSize(size);
}

}  // namespace engine
