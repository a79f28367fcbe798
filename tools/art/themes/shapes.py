"""Geometry helpers and the small motifs shared by every theme item (hearts,
stars, bows, daisies, moons, ...). Each motif is drawn centred on (x, y) about
`s` pixels across and returns SVG element text; `lw` is the outline width
(0 for none)."""

import math

from svgkit import OUTLINE, circle, ellipse, group, num, path, polygon

WHITE = "#ffffff"


def ol(lw, colour=OUTLINE):
    if not lw:
        return {}
    return dict(stroke=colour, stroke_width=lw, stroke_linejoin="round", stroke_linecap="round")


def shine(cx, cy, rx, ry, rot=-30, opacity="0.7"):
    return ellipse(0, 0, rx, ry, fill=WHITE, fill_opacity=opacity,
                   transform=f"translate({num(cx)},{num(cy)}) rotate({num(rot)})")


# ---------------------------------------------------------------- geometry

def poly_d(points, closed=True):
    """Path data through `points` as straight segments."""
    out = "M " + " L ".join(f"{num(x)} {num(y)}" for x, y in points)
    return out + (" Z" if closed else "")


def smooth_d(points, closed=True, k=0.5):
    """Path data for a smooth closed (or open) curve through `points`
    (Catmull-Rom turned into cubic Beziers; k = tension, 0.5 is classic)."""
    n = len(points)
    if n < 3:
        return poly_d(points, closed)
    p = points
    out = [f"M {num(p[0][0])} {num(p[0][1])}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = p[(i - 1) % n] if (closed or i > 0) else p[0]
        p1 = p[i]
        p2 = p[(i + 1) % n]
        p3 = p[(i + 2) % n] if (closed or i + 2 < n) else p[n - 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        out.append(f"C {num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} {num(p2[0])} {num(p2[1])}")
    return " ".join(out) + (" Z" if closed else "")


def clip_below(poly, level):
    """The part of polygon `poly` with y >= level (the rest cut off)."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i - 1], poly[i]
        pin, qin = p[1] >= level, q[1] >= level
        if pin != qin:
            t = (level - p[1]) / (q[1] - p[1])
            out.append((p[0] + t * (q[0] - p[0]), level))
        if qin:
            out.append(q)
    return out


def clip_above(poly, level):
    return [(x, -y) for x, y in clip_below([(x, -y) for x, y in poly], -level)]


def clip_halfplane(poly, a, b, c):
    """Keeps the part of `poly` where a*x + b*y + c >= 0."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i - 1], poly[i]
        fp, fq = a * p[0] + b * p[1] + c, a * q[0] + b * q[1] + c
        if (fp >= 0) != (fq >= 0):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
        if fq >= 0:
            out.append(q)
    return out


def clip_convex(poly, convex):
    """`poly` cut to the convex polygon `convex` (either winding)."""
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(convex, convex[1:] + convex[:1]))
    s = 1 if area > 0 else -1
    out = list(poly)
    for (ax, ay), (bx, by) in zip(convex, convex[1:] + convex[:1]):
        if not out:
            break
        # inside: s * cross(b - a, p - a) >= 0
        out = clip_halfplane(out, -s * (by - ay), s * (bx - ax), s * ((by - ay) * ax - (bx - ax) * ay))
    return out


def ellipse_pts(cx, cy, rx, ry, steps=40, a0=0.0, a1=2 * math.pi):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / steps), cy + ry * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps)]


def blob_pts(cx, cy, r, seed, steps=18, wobble=0.18, squash=1.0):
    """A soft irregular blob (cow spots)."""
    import random
    rnd = random.Random(seed)
    amps = [rnd.uniform(-wobble, wobble) for _ in range(3)]
    phases = [rnd.uniform(0, 6.28) for _ in range(3)]
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        k = 1 + sum(amp * math.sin((j + 2) * a + ph) for j, (amp, ph) in enumerate(zip(amps, phases)))
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a) * squash))
    return pts


def transform_pts(points, x, y, s, rot=0.0, sy=None):
    c, si = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    sy = s if sy is None else sy
    return [(x + (px * s) * c - (py * sy) * si, y + (px * s) * si + (py * sy) * c) for px, py in points]


# ---------------------------------------------------------------- unit outlines (about 1 across)

def heart_pts(steps=40):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x / 34, -y / 34 + 0.05))
    return pts


def star_pts(points=5, inner=0.45, rot=-90):
    out = []
    for i in range(points * 2):
        r = 0.5 if i % 2 == 0 else 0.5 * inner
        a = math.radians(rot + 180 * i / points)
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def rounded_d(points, radius):
    from svgkit import rounded_polygon
    return rounded_polygon(points, radius)


# ---------------------------------------------------------------- motifs

def heart(x, y, s, colour, lw=0, rot=0, shine_on=True):
    pts = transform_pts(heart_pts(), x, y, s, rot)
    out = [path(smooth_d(pts[::2], k=0.4) if False else poly_d(pts), fill=colour, **ol(lw))]
    if shine_on and s > 14:
        out.append(shine(x - s * 0.2, y - s * 0.12, s * 0.1, s * 0.06, -40))
    return group(out)


def star(x, y, s, colour, lw=0, rot=0, inner=0.48, points=5, round_=0.08, shine_on=True):
    pts = transform_pts(star_pts(points, inner), x, y, s, rot)
    out = [path(rounded_d(pts, s * round_), fill=colour, **ol(lw))]
    if shine_on and s > 18:
        out.append(shine(x - s * 0.1, y - s * 0.1, s * 0.08, s * 0.05, -40))
    return group(out)


def dot(x, y, r, colour, lw=0, shine_on=True):
    out = [circle(x, y, r, fill=colour, **ol(lw))]
    if shine_on and r > 5:
        out.append(shine(x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.2, -40))
    return group(out)


def bow(x, y, s, colour, lw=0, knot=None, rot=0):
    """A ribbon bow: two loops, two tails and a knot."""
    knot = knot or colour
    h = s / 2
    loops = [
        f"M 0 0 C {-.25*s} {-.45*h} {-.95*h} {-.7*h} {-h} {-.15*h} C {-1.02*h} {.35*h} {-.45*h} {.4*h} 0 0 Z",
        f"M 0 0 C {.25*s} {-.45*h} {.95*h} {-.7*h} {h} {-.15*h} C {1.02*h} {.35*h} {.45*h} {.4*h} 0 0 Z",
    ]
    tails = [
        f"M {-.1*h} {.1*h} L {-.5*h} {.85*h} L {-.28*h} {.75*h} L {-.2*h} {.95*h} L {.05*h} {.15*h} Z",
        f"M {.1*h} {.1*h} L {.5*h} {.85*h} L {.28*h} {.75*h} L {.2*h} {.95*h} L {-.05*h} {.15*h} Z",
    ]
    out = [path(t, fill=colour, **ol(lw)) for t in tails]
    out += [path(p, fill=colour, **ol(lw)) for p in loops]
    if s > 20:
        out.append(path(f"M {-.2*h} {-.1*h} Q {-.55*h} {-.45*h} {-.8*h} {-.2*h}", fill="none",
                        stroke=WHITE, stroke_opacity=None, stroke_width=max(1.5, s * 0.04),
                        stroke_linecap="round", opacity="0.6"))
    out.append(ellipse(0, 0, s * 0.13, s * 0.15, fill=knot, **ol(lw)))
    return group(out, f"translate({num(x)},{num(y)}) rotate({num(rot)})")


def strawberry(x, y, s, colour="#f0483e", leaf="#5cc85a", lw=0, rot=0, seeds="#ffe9a8"):
    """A strawberry pointing down; s is its height."""
    h, w = s, s * 0.86
    body = (f"M 0 {.5*h} C {-.2*w} {.45*h} {-.55*w} {.05*h} {-.5*w} {-.2*h} "
            f"C {-.45*w} {-.42*h} {-.15*w} {-.4*h} 0 {-.34*h} "
            f"C {.15*w} {-.4*h} {.45*w} {-.42*h} {.5*w} {-.2*h} "
            f"C {.55*w} {.05*h} {.2*w} {.45*h} 0 {.5*h} Z")
    out = [path(body, fill=colour, **ol(lw))]
    if s > 14:
        for sx, sy in ((-.22, -.12), (.02, -.14), (.24, -.1), (-.12, .08), (.14, .1), (0, .3), (-.3, -.0), (.3, .02)):
            out.append(ellipse(sx * w, sy * h, max(1, s * 0.025), max(1.5, s * 0.04), fill=seeds))
    lv = []
    for i in range(5):
        a = math.radians(-90 + (i - 2) * 38)
        lx, ly = math.cos(a) * w * 0.32, -0.36 * h + math.sin(a) * h * 0.2 + 0.1 * h
        lv.append(f"M {-.07*w} {-.36*h} L {lx} {ly} L {.07*w} {-.36*h} Z")
    out.append(path(" ".join(lv), fill=leaf, **ol(lw * 0.8 if lw else 0)))
    if s > 20:
        out.append(shine(-.25 * w, -.18 * h, s * 0.07, s * 0.04, -50))
    return group(out, f"translate({num(x)},{num(y)}) rotate({num(rot)})")


def daisy(x, y, s, petal="#ffffff", middle="#ffd23f", lw=0, petals=8, rot=0):
    out = []
    r = s / 2
    for i in range(petals):
        a = rot + 360 * i / petals
        out.append(ellipse(0, -r * 0.55, r * 0.24, r * 0.45, fill=petal, **ol(lw),
                           transform=f"translate({num(x)},{num(y)}) rotate({num(a)})"))
    out.append(circle(x, y, r * 0.32, fill=middle, **ol(lw)))
    if s > 20:
        out.append(shine(x - r * 0.1, y - r * 0.1, r * 0.1, r * 0.06))
    return group(out)


def blossom(x, y, s, petal_colour="#ffb3cc", middle="#ff6f9c", lw=0, rot=0):
    """Cherry blossom: five notched petals."""
    r = s / 2
    petal = [(0, 0), (-.5 * r, -.25 * r), (-.55 * r, -.85 * r), (-.2 * r, -r), (0, -.86 * r), (.2 * r, -r),
             (.55 * r, -.85 * r), (.5 * r, -.25 * r), (0, 0)]
    parts = []
    for i in range(5):
        q = transform_pts(petal, x, y, 1, rot + 72 * i)
        parts.append(f"M {num(q[0][0])} {num(q[0][1])} C " + " ".join(f"{num(a)} {num(b)}" for a, b in q[1:4])
                     + f" L {num(q[4][0])} {num(q[4][1])} L {num(q[5][0])} {num(q[5][1])} C "
                     + " ".join(f"{num(a)} {num(b)}" for a, b in q[6:9]) + " Z")
    out = [path(" ".join(parts), fill=petal_colour, **ol(lw))]
    out.append(circle(x, y, r * 0.2, fill=middle))
    if s > 40:
        for i in range(5):
            a = math.radians(rot + 72 * i + 36 - 90)
            out.append(circle(x + math.cos(a) * r * 0.32, y + math.sin(a) * r * 0.32, max(1.2, r * 0.05),
                              fill=middle))
    return group(out)


def moon(x, y, s, colour="#ffe066", lw=0, rot=0):
    """A crescent moon opening to the right."""
    r = s / 2
    ri, dd = 0.8, 0.5
    xi = (1 - ri * ri + dd * dd) / (2 * dd)
    yi = math.sqrt(1 - xi * xi)
    ao, ai = math.atan2(yi, xi), math.atan2(yi, xi - dd)
    pts = [(r * math.cos(ao + (2 * math.pi - 2 * ao) * i / 30), r * math.sin(ao + (2 * math.pi - 2 * ao) * i / 30))
           for i in range(31)]
    pts += [(r * (dd + ri * math.cos(-ai - (2 * math.pi - 2 * ai) * i / 24)),
             r * ri * math.sin(-ai - (2 * math.pi - 2 * ai) * i / 24)) for i in range(1, 24)]
    d = poly_d(pts)
    out = [path(d, fill=colour, **ol(lw))]
    if s > 24:
        out.append(shine(-0.55 * r, -0.3 * r, r * 0.12, r * 0.22, 20))
    return group(out, f"translate({num(x)},{num(y)}) rotate({num(rot)})")


def pumpkin(x, y, s, colour="#ff9a2e", stem="#5cc85a", lw=0, rot=0):
    r = s / 2
    dark = "#e0701e" if colour == "#ff9a2e" else colour
    out = [ellipse(-r * 0.42, 0.06 * r, r * 0.5, r * 0.72, fill=colour, **ol(lw)),
           ellipse(r * 0.42, 0.06 * r, r * 0.5, r * 0.72, fill=colour, **ol(lw)),
           ellipse(0, 0.06 * r, r * 0.5, r * 0.78, fill=colour, **ol(lw))]
    if lw:
        out.append(path(f"M {-.2*r} {-.5*r} Q {-.3*r} {.1*r} {-.2*r} {.72*r}", fill="none", stroke=dark,
                        stroke_width=max(1, lw * 0.6), stroke_linecap="round"))
        out.append(path(f"M {.2*r} {-.5*r} Q {.3*r} {.1*r} {.2*r} {.72*r}", fill="none", stroke=dark,
                        stroke_width=max(1, lw * 0.6), stroke_linecap="round"))
    out.append(path(f"M {-.1*r} {-.6*r} Q {-.05*r} {-r} {.25*r} {-1.05*r} L {.28*r} {-.85*r} "
                    f"Q {.1*r} {-.8*r} {.12*r} {-.6*r} Z", fill=stem, **ol(lw * 0.8 if lw else 0)))
    if s > 24:
        out.append(shine(-0.35 * r, -0.25 * r, r * 0.1, r * 0.2, 15))
    return group(out, f"translate({num(x)},{num(y)}) rotate({num(rot)})")


def football(x, y, s, lw=0, white="#ffffff", black="#3b3340", rot=0):
    r = s / 2
    out = [circle(0, 0, r, fill=white, **ol(lw))]
    pent = [(r * 0.32 * math.cos(math.radians(-90 + 72 * i)), r * 0.32 * math.sin(math.radians(-90 + 72 * i)))
            for i in range(5)]
    out.append(polygon(pent, fill=black))
    for i in range(5):
        a = math.radians(-90 + 72 * i)
        cx, cy = math.cos(a) * r * 0.86, math.sin(a) * r * 0.86
        pts = [(cx + r * 0.22 * math.cos(a + math.radians(72 * j)), cy + r * 0.22 * math.sin(a + math.radians(72 * j)))
               for j in range(5)]
        pts = [(px * min(1, r * 0.97 / max(1e-6, math.hypot(px, py))), py * min(1, r * 0.97 / max(1e-6, math.hypot(px, py))))
               for px, py in pts]
        out.append(polygon(pts, fill=black))
        out.append(path(f"M {pent[i][0]} {pent[i][1]} L {cx * 0.78} {cy * 0.78}", fill="none", stroke=black,
                        stroke_width=max(1, s * 0.03)))
    if lw:
        out.append(circle(0, 0, r, fill="none", **ol(lw)))
    if s > 24:
        out.append(shine(-0.45 * r, -0.45 * r, r * 0.16, r * 0.1, -40, "0.6"))
    return group(out, f"translate({num(x)},{num(y)}) rotate({num(rot)})")


def rocket(x, y, s, body="#f6fbff", nose="#f0483e", window="#3fa0f0", fin=None, lw=0, rot=0, flame=True):
    """A rocket pointing up; s is its height."""
    h = s
    w = s * 0.36
    fin = fin or nose
    out = []
    if flame:
        out.append(path(f"M {-.22*w} {.34*h} Q 0 {.62*h} {.22*w} {.34*h} Z", fill="#ffb02e", **ol(lw * 0.7)))
        out.append(path(f"M {-.1*w} {.34*h} Q 0 {.5*h} {.1*w} {.34*h} Z", fill="#ffe066"))
    out.append(path(f"M {-.45*w} {.05*h} Q {-.95*w} {.22*h} {-.85*w} {.42*h} L {-.35*w} {.3*h} Z", fill=fin, **ol(lw)))
    out.append(path(f"M {.45*w} {.05*h} Q {.95*w} {.22*h} {.85*w} {.42*h} L {.35*w} {.3*h} Z", fill=fin, **ol(lw)))
    bodyd = (f"M 0 {-.5*h} C {.55*w} {-.35*h} {.6*w} {.1*h} {.38*w} {.36*h} L {-.38*w} {.36*h} "
             f"C {-.6*w} {.1*h} {-.55*w} {-.35*h} 0 {-.5*h} Z")
    out.append(path(bodyd, fill=body, **ol(lw)))
    nosed = f"M 0 {-.5*h} C {.3*w} {-.42*h} {.42*w} {-.34*h} {.47*w} {-.26*h} L {-.47*w} {-.26*h} C {-.42*w} {-.34*h} {-.3*w} {-.42*h} 0 {-.5*h} Z"
    out.append(path(nosed, fill=nose, **ol(lw)))
    out.append(circle(0, -0.05 * h, w * 0.28, fill=window, **ol(lw)))
    if s > 30:
        out.append(shine(-w * 0.1, -0.09 * h, w * 0.09, w * 0.06, -40))
    return group(out, f"translate({num(x)},{num(y)}) rotate({num(rot)})")


def bamboo(x, y, s, colour="#8fcf5a", dark="#4f9a3c", lw=0, rot=0, leaves=True, width=None):
    """A bamboo stalk standing up, s tall."""
    w = width or s * 0.18
    out = []
    nodes = 3
    seg = s / nodes
    for i in range(nodes):
        y0 = -s / 2 + i * seg
        out.append(path(rounded_d([(-w / 2, y0 + 2), (w / 2, y0 + 2), (w / 2, y0 + seg - 2), (-w / 2, y0 + seg - 2)],
                                  w * 0.3), fill=colour, **ol(lw)))
        out.append(path(f"M {-w*.2} {y0 + seg*.2} L {-w*.2} {y0 + seg*.75}", fill="none", stroke=WHITE,
                        stroke_width=max(1, w * 0.14), stroke_linecap="round", opacity="0.55"))
    for i in range(1, nodes):
        yy = -s / 2 + i * seg
        out.append(rounded_d and path(rounded_d([(-w * .62, yy - w * .13), (w * .62, yy - w * .13), (w * .62, yy + w * .13),
                                                 (-w * .62, yy + w * .13)], w * 0.12), fill=dark, **ol(lw * 0.8)))
    if leaves:
        for sx, yy, a in ((1, -s * 0.17, -35), (-1, s * 0.16, 30)):
            out.append(path(f"M 0 0 Q {s*.22} {-s*.12} {s*.42} 0 Q {s*.22} {s*.06} 0 0 Z", fill=colour, **ol(lw * 0.8),
                            transform=f"translate({num(sx * w * 0.5)},{num(yy)}) scale({sx},1) rotate({a})"))
    return group(out, f"translate({num(x)},{num(y)}) rotate({num(rot)})")


def panda_face(x, y, s, lw=0, white="#ffffff", black="#3b3340", blush="#ffb3cc"):
    r = s / 2
    out = [circle(-r * 0.7, -r * 0.7, r * 0.32, fill=black, **ol(lw)),
           circle(r * 0.7, -r * 0.7, r * 0.32, fill=black, **ol(lw)),
           ellipse(0, 0, r, r * 0.9, fill=white, **ol(lw))]
    for sx in (-1, 1):
        out.append(ellipse(sx * r * 0.38, -r * 0.02, r * 0.22, r * 0.3, fill=black,
                           transform=f"rotate({num(sx * 30)} {num(sx * r * 0.38)} {num(-r * 0.02)})"))
        out.append(circle(sx * r * 0.36, -r * 0.06, r * 0.09, fill=WHITE))
        out.append(ellipse(sx * r * 0.6, r * 0.38, r * 0.15, r * 0.09, fill=blush, fill_opacity="0.8"))
    out.append(ellipse(0, r * 0.28, r * 0.13, r * 0.09, fill=black))
    if s > 30:
        out.append(path(f"M {-r*.14} {r*.44} Q 0 {r*.56} {r*.14} {r*.44}", fill="none", stroke=black,
                        stroke_width=max(1.2, r * 0.05), stroke_linecap="round"))
    return group(out, f"translate({num(x)},{num(y)})")


def lollipop_swirl(x, y, r, a, b, lw=0):
    out = [circle(x, y, r, fill=a, **ol(lw))]
    pts = []
    for i in range(60):
        t = i / 59
        ang = t * 4.2 * math.pi
        pts.append((x + math.cos(ang) * r * t * 0.85, y + math.sin(ang) * r * t * 0.85))
    out.append(path(poly_d(pts, False), fill="none", stroke=b, stroke_width=r * 0.22, stroke_linecap="round"))
    if lw:
        out.append(circle(x, y, r, fill="none", **ol(lw)))
    out.append(shine(x - r * 0.4, y - r * 0.4, r * 0.18, r * 0.11))
    return group(out)


def bottle_mini(x, y, s, liquid="#b6e63c", glass="#e8f4ff", cork="#c98a4b", lw=0):
    """A little round potion bottle; s tall."""
    r = s * 0.32
    out = [path(rounded_d([(-s * .12, -s * .5), (s * .12, -s * .5), (s * .12, -s * .38), (-s * .12, -s * .38)], s * .04),
                fill=cork, **ol(lw))]
    neck = [(-s * .09, -s * .38), (s * .09, -s * .38), (s * .09, -s * .14), (-s * .09, -s * .14)]
    out.append(path(poly_d(neck), fill=glass, **ol(lw)))
    out.append(circle(0, s * .5 - r, r, fill=glass, **ol(lw)))
    liq = clip_below(ellipse_pts(0, s * .5 - r, r - lw * 0.5, r - lw * 0.5, 28), s * .5 - r * 1.05)
    out.append(path(poly_d(liq), fill=liquid))
    out.append(shine(-r * 0.45, s * .5 - r * 1.3, r * 0.12, r * 0.22, 20))
    if lw:
        out.append(circle(0, s * .5 - r, r, fill="none", **ol(lw)))
    return group(out, f"translate({num(x)},{num(y)})")


def cow_spots_in(poly_fn, spots, colour):
    """Spots already cut to a shape by `poly_fn`."""
    return [path(smooth_d(poly_fn(p)), fill=colour) for p in spots]


def stripe_band(points, colour, **kw):
    return path(poly_d(points), fill=colour, **kw)


class Trace:
    """Builds a sampled outline from lines, arcs and curves, so the same
    outline can be filled, stroked and cut (the rasteriser has no clip paths)."""

    def __init__(self, x, y):
        self.pts = [(x, y)]

    def to(self, x, y):
        self.pts.append((x, y))
        return self

    def arc(self, cx, cy, rx, ry, a0, a1, steps=None):
        """Elliptical arc, angles in degrees (y down, so 90 is straight down)."""
        steps = steps or max(4, int(abs(a1 - a0) / 8))
        for i in range(1, steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        return self

    def quad(self, cx, cy, x, y, steps=10):
        x0, y0 = self.pts[-1]
        for i in range(1, steps + 1):
            t = i / steps
            u = 1 - t
            self.pts.append((u * u * x0 + 2 * u * t * cx + t * t * x, u * u * y0 + 2 * u * t * cy + t * t * y))
        return self

    def cubic(self, c1x, c1y, c2x, c2y, x, y, steps=14):
        x0, y0 = self.pts[-1]
        for i in range(1, steps + 1):
            t = i / steps
            u = 1 - t
            self.pts.append((u ** 3 * x0 + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t ** 3 * x,
                             u ** 3 * y0 + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t ** 3 * y))
        return self

    def mirror_close(self, cx):
        """Closes a left half outline (top to bottom) by mirroring it about x = cx."""
        half = list(self.pts)
        return half + [(2 * cx - x, y) for x, y in reversed(half)]


def hgrad(doc, gid, dark="#2a1838", light="#ffffff"):
    """Horizontal shading overlay: a light band left of centre, darker sides."""
    return doc.linear(gid, [(0, dark, "0.28"), (0.3, light, "0.22"), (0.55, light, "0"), (1, dark, "0.3")],
                      x1="0%", y1="0%", x2="100%", y2="0%")


def vgrad(doc, gid, top, bottom):
    return doc.linear(gid, [(0, top), (1, bottom)])
