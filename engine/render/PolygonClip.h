// Cutting convex polygons with texture coordinates against axis-aligned lines, for the
// renderer (geometry reaching outside the target) and the UI's rectangle masks.
#pragma once
#include "engine/math/Vec.h"

namespace engine {

struct ClipVertex {
    Vec2 p, uv;
};

// Keeps the part of a convex polygon of `n` vertices on one side of the line where
// coordinate `axis` (0 x, 1 y) equals `limit` (Sutherland-Hodgman). `out` needs room for
// n + 1 vertices; the count written is returned.
inline int ClipAgainst(const ClipVertex* in, int n, ClipVertex* out, int axis, float limit, bool keepBelow) {
    int m = 0;
    auto inside = [&](const ClipVertex& v) {
        const float c = axis == 0 ? v.p.x : v.p.y;
        return keepBelow ? c <= limit : c >= limit;
    };
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            const float ca = axis == 0 ? a.p.x : a.p.y, cb = axis == 0 ? b.p.x : b.p.y;
            const float t = (limit - ca) / (cb - ca);
            out[m++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
        }
    }
    return m;
}

}  // namespace engine
