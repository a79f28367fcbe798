#include "engine/ui/Mask.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(Mask);

const Image* Mask::image() const {
    for (const Image* i : object()->GetComponents<Image>())
        if (i->enabled()) return i;
    return nullptr;
}

void Mask::Slices(const Rect& r, float& l, float& rr, float& bo, float& t) const {
    // The corners' slices exactly as Image::Emit draws them.
    l = rr = bo = t = 0;
    const Image* img = image();
    if (!img || !img->sprite || img->type != ImageType::Sliced) return;
    const Border b = img->sprite->border;
    const float units = 100.f / img->sprite->pixelsPerUnit;
    l = b.left * units, rr = b.right * units, bo = b.bottom * units, t = b.top * units;
    const float sx = (l + rr) > r.width ? r.width / (l + rr) : 1;
    const float sy = (bo + t) > r.height ? r.height / (bo + t) : 1;
    l *= sx, rr *= sx, bo *= sy, t *= sy;
}

bool Mask::ScreenPartition(const Canvas& canvas, std::vector<Rect>& plain, std::vector<Rect>& edged) const {
    plain.clear();
    edged.clear();
    if (!transform().isRect) return false;
    const Rect r = transform().rect();
    const Affine m = transform().WorldMatrix();
    auto toScreen = [&](Vec2 p) { return canvas.WorldToScreen(m.Apply(p)); };
    // Upright and the right way round: the rectangle's top-left lands at the box's top-left.
    const Vec2 topLeft = toScreen({r.x, r.y + r.height}), bottomRight = toScreen({r.x + r.width, r.y});
    const Vec2 topRight = toScreen({r.x + r.width, r.y + r.height});
    constexpr float kNear = 0.01f;
    if (!(bottomRight.x > topLeft.x && bottomRight.y > topLeft.y) || std::abs(topRight.y - topLeft.y) > kNear ||
        std::abs(topRight.x - bottomRight.x) > kNear)
        return false;
    float l = 0, rr = 0, bo = 0, t = 0;
    Slices(r, l, rr, bo, t);
    const float kx = (bottomRight.x - topLeft.x) / std::max(r.width, 1e-6f);
    const float ky = (bottomRight.y - topLeft.y) / std::max(r.height, 1e-6f);
    const float x0 = topLeft.x, x1 = bottomRight.x, y0 = topLeft.y, y1 = bottomRight.y;
    // The lines between the pieces fall on whole pixels, where a blit and a cut piece meet
    // without a gap or an overlap; they move outwards from the middle, so the corner boxes
    // still hold every curve.
    const float xl = std::min(x1, std::ceil(x0 + l * kx)), xr = std::max(xl, std::floor(x1 - rr * kx));
    const float yt = std::min(y1, std::ceil(y0 + t * ky)), yb = std::max(yt, std::floor(y1 - bo * ky));
    const float L = xl - x0, R = x1 - xr, T = yt - y0, B = y1 - yb;
    auto box = [](float ax, float ay, float bx, float by) { return Rect{ax, ay, std::max(0.f, bx - ax), std::max(0.f, by - ay)}; };
    plain = {box(x0, y0 + T, x1, y1 - B), box(x0 + L, y0, x1 - R, y0 + T), box(x0 + L, y1 - B, x1 - R, y1)};
    edged = {box(x0, y0, x0 + L, y0 + T), box(x1 - R, y0, x1, y0 + T), box(x0, y1 - B, x0 + L, y1),
             box(x1 - R, y1 - B, x1, y1)};
    auto empty = [](const Rect& b) { return b.width <= 0 || b.height <= 0; };
    std::erase_if(plain, empty);
    std::erase_if(edged, empty);
    return true;
}

void Mask::ScreenOutline(const Canvas& canvas, std::vector<Vec2>& out) const {
    out.clear();
    if (!transform().isRect) return;
    const Rect r = transform().rect();
    const Affine m = transform().WorldMatrix();
    auto toScreen = [&](Vec2 p) { return canvas.WorldToScreen(m.Apply(p)); };

    float l = 0, rr = 0, bo = 0, t = 0;
    Slices(r, l, rr, bo, t);
    // Screen pixels per unit, for the number of steps along an arc.
    const float scale = std::max((toScreen({1, 0}) - toScreen({0, 0})).Length(), (toScreen({0, 1}) - toScreen({0, 0})).Length());
    struct Corner {
        Vec2 centre, radius;
        float from;  // degrees; each arc turns 90 degrees counter-clockwise in the rectangle's space
    };
    // Counter-clockwise from the bottom-right corner, in the rectangle's space (y up).
    const Corner corners[4] = {
        {{r.x + r.width - rr, r.y + bo}, {rr, bo}, 270},
        {{r.x + r.width - rr, r.y + r.height - t}, {rr, t}, 0},
        {{r.x + l, r.y + r.height - t}, {l, t}, 90},
        {{r.x + l, r.y + bo}, {l, bo}, 180},
    };
    constexpr float kDegrees = 3.14159265f / 180.f;
    for (const Corner& c : corners) {
        if (c.radius.x <= 0 && c.radius.y <= 0) {
            out.push_back(toScreen(c.centre));  // a square corner
            continue;
        }
        const float pixels = std::max(c.radius.x, c.radius.y) * scale;
        const int steps = std::clamp(int(std::ceil(pixels / 3)), 2, 24);
        for (int i = 0; i <= steps; ++i) {
            const float a = (c.from + 90.f * float(i) / float(steps)) * kDegrees;
            out.push_back(toScreen({c.centre.x + std::cos(a) * c.radius.x, c.centre.y + std::sin(a) * c.radius.y}));
        }
    }
    // Arcs of zero size meet their neighbours in the same point: drop the repeats.
    auto same = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
    out.erase(std::unique(out.begin(), out.end(), same), out.end());
    while (out.size() > 1 && same(out.front(), out.back())) out.pop_back();
}

}  // namespace engine
