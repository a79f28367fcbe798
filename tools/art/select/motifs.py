"""Small theme motifs for the selection cards: hearts, bows, strawberries,
daisies, cow spots, stars, moons, rockets, cherry blossoms, bamboo leaves and
cupcakes.

Every motif is a function (cx, cy, s, ...) returning a list of SVG elements,
about 2 s across, centred on (cx, cy), with the house outline.
"""

import math

from gkit import WHITE, darker, heart_d, lighter, star_pts
from svgkit import OUTLINE, circle, d, ellipse, group, path, rounded_polygon

LW = 5


def _ol(width=LW):
    return dict(stroke=OUTLINE, stroke_width=width, stroke_linejoin="round", stroke_linecap="round")


def _turn(items, cx, cy, rot):
    return [group(items, transform=f"rotate({rot:.0f} {cx:.1f} {cy:.1f})")] if rot else items


def heart(cx, cy, s, colour="#ff5c8f", rot=0, lw=LW):
    out = [path(heart_d(cx, cy, s), fill=colour, **_ol(lw)),
           ellipse(cx - s * 0.48, cy - s * 0.38, s * 0.22, s * 0.13, fill=WHITE, fill_opacity="0.7",
                   transform=f"rotate(-35 {cx - s * 0.48:.1f} {cy - s * 0.38:.1f})")]
    return _turn(out, cx, cy, rot)


def bow(cx, cy, s, colour="#ff6fa8", rot=0, lw=LW):
    """A ribbon bow: two loops, two tails and a knot."""
    dark = darker(colour, 0.2)
    out = []
    for side in (-1, 1):
        tail = [(cx + side * s * 0.12, cy + s * 0.1), (cx + side * s * 0.62, cy + s * 0.95),
                (cx + side * s * 0.38, cy + s * 0.82), (cx + side * s * 0.22, cy + s * 1.02)]
        out.append(path(rounded_polygon(tail, s * 0.08), fill=dark, **_ol(lw)))
    for side in (-1, 1):
        loop = [(cx, cy), (cx + side * s * 1.0, cy - s * 0.62), (cx + side * s * 1.08, cy + s * 0.5)]
        out.append(path(rounded_polygon(loop, s * 0.34), fill=colour, **_ol(lw)))
        out.append(path(d("M", cx + side * s * 0.3, cy - s * 0.05, "Q", cx + side * s * 0.62, cy - s * 0.2,
                          cx + side * s * 0.78, cy - s * 0.08), fill="none", stroke=dark, stroke_width=lw * 0.8,
                        stroke_linecap="round"))
        out.append(ellipse(cx + side * s * 0.72, cy - s * 0.36, s * 0.16, s * 0.08, fill=WHITE,
                           fill_opacity="0.6"))
    out.append(ellipse(cx, cy, s * 0.26, s * 0.3, fill=lighter(colour, 0.15), **_ol(lw)))
    return _turn(out, cx, cy, rot)


def strawberry(cx, cy, s, rot=0, lw=LW):
    body = [(cx - s * 0.82, cy - s * 0.38), (cx + s * 0.82, cy - s * 0.38), (cx, cy + s * 0.98)]
    out = [path(rounded_polygon(body, s * 0.55), fill="#ff4f6a", **_ol(lw))]
    for i, (fx, fy) in enumerate(((-0.38, -0.1), (0.05, -0.14), (0.42, -0.08), (-0.18, 0.24), (0.22, 0.24),
                                  (0.02, 0.55))):
        out.append(ellipse(cx + fx * s, cy + fy * s, s * 0.06, s * 0.1, fill="#ffe27a"))
    leaf = []
    for k in range(5):
        a = math.radians(-90 + (k - 2) * 38)
        leaf.append((cx + s * 0.62 * math.cos(a), cy - s * 0.42 + s * 0.38 * math.sin(a) + s * 0.12))
        b = math.radians(-90 + (k - 2) * 38 + 19)
        if k < 4:
            leaf.append((cx + s * 0.2 * math.cos(b), cy - s * 0.42 + s * 0.12 * math.sin(b)))
    leaf = [(cx - s * 0.62, cy - s * 0.36)] + leaf[1:-1] + [(cx + s * 0.62, cy - s * 0.36), (cx, cy - s * 0.2)]
    out.append(path(rounded_polygon(leaf, s * 0.06), fill="#6fcf4f", **_ol(lw * 0.9)))
    out.append(path(d("M", cx, cy - s * 0.5, "Q", cx + s * 0.04, cy - s * 0.8, cx + s * 0.2, cy - s * 0.92),
                    fill="none", **_ol(lw)))
    out.append(ellipse(cx - s * 0.42, cy - s * 0.05, s * 0.1, s * 0.2, fill=WHITE, fill_opacity="0.55",
                       transform=f"rotate(25 {cx - s * 0.42:.1f} {cy - s * 0.05:.1f})"))
    return _turn(out, cx, cy, rot)


def daisy(cx, cy, s, petals=8, rot=0, lw=LW, centre="#ffcf3a"):
    out = []
    for k in range(petals):
        a = 360 * k / petals + rot
        out.append(ellipse(cx, cy - s * 0.55, s * 0.26, s * 0.5, fill=WHITE, **_ol(lw),
                           transform=f"rotate({a:.0f} {cx:.1f} {cy:.1f})"))
    out.append(circle(cx, cy, s * 0.36, fill=centre, **_ol(lw)))
    out.append(circle(cx - s * 0.1, cy - s * 0.1, s * 0.12, fill=WHITE, fill_opacity="0.6"))
    return out


def spot(cx, cy, s, colour="#5b4763", rot=0, seed=0):
    """An irregular cow spot."""
    pts = []
    for k in range(9):
        a = math.radians(k * 40 + rot)
        r = s * (0.78 + 0.22 * math.sin(k * 2.3 + seed * 1.7))
        pts.append((cx + r * math.cos(a) * 1.1, cy + r * math.sin(a) * 0.9))
    return [path(rounded_polygon(pts, s * 0.4), fill=colour)]


def star(cx, cy, s, colour="#ffd24d", rot=0, lw=LW, shine=True):
    out = [path(rounded_polygon(star_pts(cx, cy, s, s * 0.5, rot=rot), s * 0.12), fill=colour, **_ol(lw))]
    if shine:
        out.append(ellipse(cx - s * 0.22, cy - s * 0.2, s * 0.14, s * 0.08, fill=WHITE, fill_opacity="0.7",
                           transform=f"rotate(-35 {cx - s * 0.22:.1f} {cy - s * 0.2:.1f})"))
    return out


def twinkle(cx, cy, s, colour=WHITE, opacity=None):
    """A four-pointed glint, no outline."""
    return [path(rounded_polygon(star_pts(cx, cy, s, s * 0.28, n=4), s * 0.05), fill=colour,
                 fill_opacity=opacity)]


def moon(cx, cy, s, colour="#ffe46b", rot=0, lw=LW):
    """A crescent opening to the right."""
    crescent = d("M", cx + s * 0.25, cy - s * 0.97,
                 "A", s, s, 0, 1, 0, cx + s * 0.25, cy + s * 0.97,
                 "A", s * 1.25, s * 1.25, 0, 0, 1, cx + s * 0.25, cy - s * 0.97, "Z")
    out = [path(crescent, fill=colour, **_ol(lw)),
           circle(cx - s * 0.55, cy + s * 0.15, s * 0.1, fill=darker(colour, 0.12)),
           circle(cx - s * 0.38, cy + s * 0.5, s * 0.07, fill=darker(colour, 0.12)),
           path(d("M", cx - s * 0.72, cy - s * 0.35, "Q", cx - s * 0.6, cy - s * 0.7, cx - s * 0.3, cy - s * 0.82),
                fill="none", stroke=WHITE, stroke_width=lw, stroke_linecap="round", opacity="0.7")]
    return _turn(out, cx, cy, rot)


def rocket(cx, cy, s, body="#ffffff", trim="#ff5a5a", rot=0, lw=LW):
    """A rocket pointing up (turned by `rot`), flame below."""
    out = []
    flame = d("M", cx - s * 0.24, cy + s * 0.62, "Q", cx - s * 0.22, cy + s * 1.05, cx, cy + s * 1.25,
              "Q", cx + s * 0.22, cy + s * 1.05, cx + s * 0.24, cy + s * 0.62, "Z")
    out.append(path(flame, fill="#ffb43f", **_ol(lw * 0.9)))
    out.append(path(d("M", cx - s * 0.11, cy + s * 0.66, "Q", cx - s * 0.1, cy + s * 0.9, cx, cy + s * 1.02,
                      "Q", cx + s * 0.1, cy + s * 0.9, cx + s * 0.11, cy + s * 0.66, "Z"), fill="#ffe46b"))
    for side in (-1, 1):
        fin = [(cx + side * s * 0.3, cy + s * 0.05), (cx + side * s * 0.62, cy + s * 0.5),
               (cx + side * s * 0.6, cy + s * 0.78), (cx + side * s * 0.28, cy + s * 0.58)]
        out.append(path(rounded_polygon(fin, s * 0.1), fill=trim, **_ol(lw)))
    hull = d("M", cx, cy - s * 1.08, "C", cx + s * 0.46, cy - s * 0.72, cx + s * 0.46, cy + s * 0.2,
             cx + s * 0.32, cy + s * 0.68, "L", cx - s * 0.32, cy + s * 0.68,
             "C", cx - s * 0.46, cy + s * 0.2, cx - s * 0.46, cy - s * 0.72, cx, cy - s * 1.08, "Z")
    out.append(path(hull, fill=body, **_ol(lw)))
    out.append(path(d("M", cx, cy - s * 1.08, "C", cx + s * 0.22, cy - s * 0.92, cx + s * 0.32, cy - s * 0.78,
                      cx + s * 0.36, cy - s * 0.62, "L", cx - s * 0.36, cy - s * 0.62,
                      "C", cx - s * 0.32, cy - s * 0.78, cx - s * 0.22, cy - s * 0.92, cx, cy - s * 1.08, "Z"),
                    fill=trim, **_ol(lw)))
    out.append(circle(cx, cy - s * 0.12, s * 0.2, fill="#8fd3ff", **_ol(lw)))
    out.append(circle(cx - s * 0.06, cy - s * 0.18, s * 0.06, fill=WHITE))
    out.append(path(d("M", cx - s * 0.3, cy + s * 0.42, "L", cx + s * 0.3, cy + s * 0.42), fill="none",
                    stroke=trim, stroke_width=lw * 1.2, stroke_linecap="round"))
    return _turn(out, cx, cy, rot)


def blossom(cx, cy, s, colour="#ffb3cf", rot=0, lw=LW):
    """A five-petal cherry blossom, each petal notched at its tip."""
    out = []
    for k in range(5):
        a = k * 72 + rot
        petal = d("M", cx, cy, "C", cx - s * 0.62, cy - s * 0.3, cx - s * 0.5, cy - s * 0.98, cx - s * 0.16,
                  cy - s * 0.98, "L", cx, cy - s * 0.82, "L", cx + s * 0.16, cy - s * 0.98,
                  "C", cx + s * 0.5, cy - s * 0.98, cx + s * 0.62, cy - s * 0.3, cx, cy, "Z")
        out.append(path(petal, fill=colour, **_ol(lw), transform=f"rotate({a:.0f} {cx:.1f} {cy:.1f})"))
    for k in range(5):
        a = math.radians(k * 72 + rot - 90)
        out.append(circle(cx + s * 0.3 * math.cos(a), cy + s * 0.3 * math.sin(a), s * 0.07, fill="#ff6f9f"))
    out.append(circle(cx, cy, s * 0.2, fill="#ffe27a", **_ol(lw * 0.8)))
    return out


def leaf(cx, cy, s, colour="#6fc45a", rot=0, lw=LW):
    """A long bamboo leaf pointing right (turned by `rot`), its stem at (cx, cy)."""
    shape = d("M", cx, cy, "Q", cx + s * 0.9, cy - s * 0.42, cx + s * 2, cy,
              "Q", cx + s * 0.9, cy + s * 0.42, cx, cy, "Z")
    out = [path(shape, fill=colour, **_ol(lw)),
           path(d("M", cx + s * 0.2, cy, "L", cx + s * 1.5, cy), fill="none", stroke=darker(colour, 0.18),
                stroke_width=lw * 0.6, stroke_linecap="round")]
    return _turn(out, cx, cy, rot)


def cupcake(cx, cy, s, frosting="#ff8fc0", wrapper="#7ec8ff", rot=0, lw=LW):
    """A little cupcake: a pleated wrapper, a three-puff frosting dome with a
    shine, sprinkles and a cherry on top. About 2 s tall, centred on (cx, cy)."""
    out = []
    top, base = cy + s * 0.1, cy + s * 0.95
    cup = [(cx - s * 0.78, top), (cx + s * 0.78, top), (cx + s * 0.56, base), (cx - s * 0.56, base)]
    out.append(path(rounded_polygon(cup, s * 0.1), fill=wrapper, **_ol(lw)))
    dark = darker(wrapper, 0.22)
    for k in (-2, -1, 0, 1, 2):
        x0, x1 = cx + k * s * 0.3, cx + k * s * 0.22
        out.append(path(d("M", x0, top + s * 0.12, "L", x1, base - s * 0.1), fill="none", stroke=dark,
                        stroke_width=lw * 0.7, stroke_linecap="round"))
    # the dome: a wide base puff, a middle puff and a small top swirl
    out.append(ellipse(cx, top - s * 0.08, s * 0.92, s * 0.34, fill=frosting, **_ol(lw)))
    out.append(ellipse(cx, top - s * 0.38, s * 0.68, s * 0.3, fill=frosting, **_ol(lw)))
    out.append(ellipse(cx + s * 0.04, top - s * 0.64, s * 0.38, s * 0.22, fill=frosting, **_ol(lw)))
    out.append(ellipse(cx - s * 0.36, top - s * 0.44, s * 0.18, s * 0.08, fill=WHITE, fill_opacity="0.7",
                       transform=f"rotate(-20 {cx - s * 0.36:.1f} {top - s * 0.44:.1f})"))
    for (fx, fy, colour) in ((-0.5, -0.05, "#ffe46b"), (0.42, -0.12, "#8fe388"), (0.18, -0.36, "#6fc8ff"),
                             (-0.2, -0.3, "#c59cff"), (0.56, 0.02, "#ffffff")):
        out.append(ellipse(cx + fx * s, top + fy * s, s * 0.09, s * 0.04, fill=colour,
                           transform=f"rotate({(fx * 90):.0f} {cx + fx * s:.1f} {top + fy * s:.1f})"))
    # the cherry and its stalk
    out.append(path(d("M", cx + s * 0.08, top - s * 0.98, "Q", cx + s * 0.2, top - s * 1.2, cx + s * 0.38,
                      top - s * 1.22), fill="none", stroke=OUTLINE, stroke_width=lw * 0.8, stroke_linecap="round"))
    out.append(circle(cx + s * 0.04, top - s * 0.9, s * 0.2, fill="#ff3d5a", **_ol(lw)))
    out.append(circle(cx - s * 0.03, top - s * 0.97, s * 0.06, fill=WHITE, fill_opacity="0.8"))
    return _turn(out, cx, cy, rot)
