"""Shared helpers for the gameplay art: palette, sampled outlines, dashed
target outlines and tint-layer colours, on top of tools/art/home/svgkit.py."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "home"))

from svgkit import OUTLINE, d, num, path, polygon  # noqa: E402

WHITE = "#ffffff"
LW = 7                       # outline of props
OL = dict(stroke=OUTLINE, stroke_width=LW, stroke_linejoin="round", stroke_linecap="round")
OL_THIN = dict(OL, stroke_width=5)

# Tint layers are multiplied by a flavour colour in the game: white and greys only.
TINT_LINE = "#9a9aa8"
TINT_SHADE = "#dcdce4"
TINT_DEEP = "#c4c4d0"
TOL = dict(stroke=TINT_LINE, stroke_width=6, stroke_linejoin="round", stroke_linecap="round")

# Target outlines.
DASH, GAP, DASH_W = 24, 16, 8


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Blends colour a toward colour b by t (0..1)."""
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(_rgb(a), _rgb(b)))


def lighter(c, t=0.2):
    return mix(c, WHITE, t)


def darker(c, t=0.15):
    return mix(c, "#1b1026", t)


# ---------------------------------------------------------------- sampled curves

def cubic(p0, p1, p2, p3, steps=14):
    """Points of a cubic Bezier, p0 excluded and p3 included, so segments chain."""
    out = []
    for i in range(1, steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def chain(start, *curves, steps=14):
    """A point list from `start` through cubic segments given as (c1, c2, end)."""
    pts = [start]
    for c1, c2, end in curves:
        pts += cubic(pts[-1], c1, c2, end, steps)
    return pts


def arc_pts(cx, cy, rx, ry, a0, a1, steps=24):
    """Points along an ellipse from angle a0 to a1 (degrees, y down), both included."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def rotate(points, deg, cx=0.0, cy=0.0):
    """Points turned by `deg` around (cx, cy); positive turns clockwise on screen."""
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def move(points, dx, dy, s=1.0):
    return [(x * s + dx, y * s + dy) for x, y in points]


def hull(points):
    """Convex hull, counter-clockwise in y-up terms (monotone chain)."""
    pts = sorted(set((round(x, 2), round(y, 2)) for x, y in points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def bounds(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def poly_d(points, closed=True):
    body = " L ".join(f"{num(x)} {num(y)}" for x, y in points)
    return f"M {body}" + (" Z" if closed else "")


def shape(points, **kw):
    return path(poly_d(points), **kw)


# ---------------------------------------------------------------- target outlines

def dashes(points, closed=True, dash=DASH, gap=GAP):
    """Path data of dashes along a polyline, spread so the loop closes evenly
    (the rasteriser has no dash arrays)."""
    pts = list(points) + ([points[0]] if closed else [])
    segs = [(a, b, math.dist(a, b)) for a, b in zip(pts, pts[1:]) if math.dist(a, b) > 1e-6]
    total = sum(s[2] for s in segs)
    n = max(1, round(total / (dash + gap)))
    period = total / n
    on = period * dash / (dash + gap)

    def at(t):
        for a, b, ln in segs:
            if t <= ln:
                f = t / ln
                return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
            t -= ln
        return pts[-1]

    out = []
    for i in range(n):
        t0 = i * period
        ts = [t0 + on * k / 4 for k in range(5)]  # a few points so dashes follow curves
        p = [at(t) for t in ts]
        out.append("M " + " L ".join(f"{num(x)} {num(y)}" for x, y in p))
    return " ".join(out)


def silhouette(points):
    """The target look: white fill at 25 % and a white dashed 8 px outline."""
    return [shape(points, fill=WHITE, fill_opacity="0.25"),
            path(dashes(points), fill="none", stroke=WHITE, stroke_width=DASH_W,
                 stroke_linecap="round", stroke_linejoin="round")]


def fit(points, w, h, margin=8):
    """Moves an outline to the middle of a w x h canvas; returns it and the
    scale used (1 unless it had to shrink to keep `margin` clear)."""
    x0, y0, x1, y1 = bounds(points)
    s = min(1.0, (w - 2 * margin) / (x1 - x0), (h - 2 * margin) / (y1 - y0))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return [((x - cx) * s + w / 2, (y - cy) * s + h / 2) for x, y in points], s


# ---------------------------------------------------------------- small shapes

def heart_d(cx, cy, s):
    """A heart about 2 s wide, its middle near (cx, cy)."""
    return d("M", cx, cy + s * 0.95,
             "C", cx - s * 0.35, cy + s * 0.65, cx - s * 1.05, cy + s * 0.2, cx - s, cy - s * 0.3,
             "C", cx - s * 0.95, cy - s * 0.85, cx - s * 0.25, cy - s * 1.0, cx, cy - s * 0.45,
             "C", cx + s * 0.25, cy - s * 1.0, cx + s * 0.95, cy - s * 0.85, cx + s, cy - s * 0.3,
             "C", cx + s * 1.05, cy + s * 0.2, cx + s * 0.35, cy + s * 0.65, cx, cy + s * 0.95, "Z")


def star_pts(cx, cy, r_out, r_in, n=5, rot=0.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(-90 + rot + i * 180 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, r, fill=WHITE, **kw):
    """A four-pointed twinkle."""
    return polygon(star_pts(cx, cy, r, r * 0.3, n=4), fill=fill, **kw)
