#include "engine/physics2d/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }
bool IsZero(Vec2 v) { return v.x == 0 && v.y == 0; }

float ProjectedHalfWidth(const Shape2D& s, Vec2 axis) {
    return std::abs(Dot(s.axisX, axis)) + std::abs(Dot(s.axisY, axis));
}

// Separating axes between the two cores: the normals of their edges, and the world axes so
// that two point cores are still compared.
bool CoresIntersect(const Shape2D& a, const Shape2D& b) {
    const Vec2 axes[] = {Perp(a.axisX), Perp(a.axisY), Perp(b.axisX), Perp(b.axisY), {1, 0}, {0, 1}};
    const Vec2 d = b.center - a.center;
    for (Vec2 n : axes) {
        if (IsZero(n)) continue;
        if (std::abs(Dot(d, n)) > ProjectedHalfWidth(a, n) + ProjectedHalfWidth(b, n)) return false;
    }
    return true;
}

struct Segment {
    Vec2 p, q;
};

// The boundary of a core: one segment for a point or a line, four edges otherwise.
int Edges(const Shape2D& s, Segment out[4]) {
    const Vec2 c = s.center, u = s.axisX, v = s.axisY;
    if (IsZero(u) || IsZero(v)) {
        const Vec2 half = IsZero(u) ? v : u;
        out[0] = {c - half, c + half};
        return 1;
    }
    const Vec2 k[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    for (int i = 0; i < 4; ++i) out[i] = {k[i], k[(i + 1) % 4]};
    return 4;
}

float SquaredDistance(Vec2 a, Vec2 b) { return Dot(a - b, a - b); }

// Closest points of two segments (clamped parameters on both).
float SegmentSquaredDistance(const Segment& s1, const Segment& s2) {
    const Vec2 d1 = s1.q - s1.p, d2 = s2.q - s2.p, r = s1.p - s2.p;
    const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a == 0 && e == 0) return SquaredDistance(s1.p, s2.p);
    if (a == 0) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = Dot(d1, r);
        if (e == 0) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = Dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    return SquaredDistance(s1.p + d1 * s, s2.p + d2 * t);
}

}  // namespace

Rect Shape2D::Bounds() const {
    const float hx = std::abs(axisX.x) + std::abs(axisY.x) + radius;
    const float hy = std::abs(axisX.y) + std::abs(axisY.y) + radius;
    return {center.x - hx, center.y - hy, 2 * hx, 2 * hy};
}

bool Shape2D::IsFinite() const {
    for (float f : {center.x, center.y, axisX.x, axisX.y, axisY.x, axisY.y, radius})
        if (!std::isfinite(f)) return false;
    return radius >= 0;
}

bool Overlaps(const Shape2D& a, const Shape2D& b) {
    if (CoresIntersect(a, b)) return true;
    const float reach = a.radius + b.radius;
    if (reach <= 0) return false;
    // Separate cores: the rounded shapes meet when the cores' boundaries come within reach.
    Segment ea[4], eb[4];
    const int na = Edges(a, ea), nb = Edges(b, eb);
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j)
            if (SegmentSquaredDistance(ea[i], eb[j]) <= reach * reach) return true;
    return false;
}

}  // namespace engine
