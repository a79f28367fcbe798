"""Sampled curves and convex clipping, so filled face shapes (teeth, tongue,
eyelids) can be cut to the outline they sit in without clip paths, which the
game's rasteriser does not draw."""

import math


def cubic(p0, p1, p2, p3, steps=16):
    """Points of a cubic Bezier from p0 to p3, both ends included."""
    pts = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def quad(p0, p1, p2, steps=12):
    return cubic(p0, (p0[0] + 2 * (p1[0] - p0[0]) / 3, p0[1] + 2 * (p1[1] - p0[1]) / 3),
                 (p2[0] + 2 * (p1[0] - p2[0]) / 3, p2[1] + 2 * (p1[1] - p2[1]) / 3), p2, steps)


def ellipse_pts(cx, cy, rx, ry, steps=32):
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def clip(subject, convex):
    """The part of polygon `subject` inside the convex polygon `convex`
    (Sutherland-Hodgman; `convex` in either winding)."""
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(convex, convex[1:] + convex[:1]))
    sign = 1 if area > 0 else -1
    out = list(subject)
    for a, b in zip(convex, convex[1:] + convex[:1]):
        if not out:
            break

        def inside(p):
            return sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

        def cross(p, q):
            dx, dy = q[0] - p[0], q[1] - p[1]
            ex, ey = b[0] - a[0], b[1] - a[1]
            den = dx * ey - dy * ex
            t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / den
            return (p[0] + t * dx, p[1] + t * dy)

        src, out = out, []
        for i, q in enumerate(src):
            p = src[i - 1]
            if inside(q):
                if not inside(p):
                    out.append(cross(p, q))
                out.append(q)
            elif inside(p):
                out.append(cross(p, q))
    return out


def box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def offset(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]
