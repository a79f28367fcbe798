"""The play badge, the focus dots and the lettering-free title ribbon."""

import math

import motifs as m
from gkit import WHITE, darker, lighter, star_pts
from svgkit import OUTLINE, Document, circle, d, ellipse, path, rounded_polygon

GREEN, GREEN_DEEP = "#6fd35a", "#3f9e3a"


def play_badge(pressed):
    """Green play button in a gold ring. Pressed: darker, and the face sinks
    onto its rim so the badge looks pushed in."""
    doc = Document(200, 200)
    body, deep = (GREEN, GREEN_DEEP) if not pressed else (darker(GREEN, 0.2), darker(GREEN_DEEP, 0.2))
    gold = doc.linear("gold", [(0, "#ffec94"), (0.5, "#ffc93a"), (1, "#ee9b17")])
    if pressed:
        gold = doc.linear("gold-dim", [(0, "#f5d770"), (0.5, "#e9b22c"), (1, "#d3860f")])
    face = doc.radial("face", [(0, lighter(body, 0.35)), (0.7, body), (1, darker(body, 0.06))],
                      cx="40%", cy="30%", r="75%")
    cx = 100
    ring_r, ring_y = 88, 96 + (3 if pressed else 0)     # pressed: the whole badge sits lower
    sink = 0 if not pressed else 6
    doc.add(circle(cx + 3, ring_y + 8, ring_r, fill=OUTLINE, fill_opacity="0.16" if not pressed else "0.08"))
    doc.add(circle(cx, ring_y + (1 if pressed else 4), ring_r, fill="#d08412", stroke=OUTLINE, stroke_width=7))
    doc.add(circle(cx, ring_y, ring_r, fill=gold, stroke=OUTLINE, stroke_width=7))
    for i in range(20):
        a = math.radians(i * 18 + 9)
        doc.add(circle(cx + 79 * math.cos(a), ring_y + 79 * math.sin(a), 3, fill="#fff3c2"))
    r = 68
    y = ring_y + sink
    doc.add(circle(cx, ring_y + 7, r, fill=deep, stroke=OUTLINE, stroke_width=6))
    doc.add(circle(cx, y, r, fill=face, stroke=OUTLINE, stroke_width=6))
    if pressed:
        doc.add(path(d("M", cx - r * 0.8, y - r * 0.45, "A", r * 0.92, r * 0.92, 0, 0, 1, cx + r * 0.8, y - r * 0.45),
                     fill="none", stroke=OUTLINE, stroke_width=8, opacity="0.2", stroke_linecap="round"))
    else:
        doc.add(ellipse(0, 0, r * 0.42, r * 0.18, fill=WHITE, fill_opacity="0.55",
                        transform=f"translate({cx - r * 0.34:.1f},{y - r * 0.58:.1f}) rotate(-28)"))
    s = r * 0.5
    tri = [(cx - s * 0.55, y - s), (cx + s * 1.05, y), (cx - s * 0.55, y + s)]
    shape = rounded_polygon(tri, s * 0.24)
    doc.add(path(shape, fill=deep, fill_opacity="0.6", transform="translate(0,5)"))
    doc.add(path(shape, fill=WHITE, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"))
    if not pressed:
        doc.add(*m.twinkle(172, 30, 13, WHITE))
        doc.add(*m.twinkle(26, 158, 9, WHITE))
    return doc


def focus_dot():
    doc = Document(64, 64)
    fill = doc.radial("dot", [(0, "#f1eaff"), (1, "#cdbef0")], cx="40%", cy="35%", r="65%")
    doc.add(circle(33, 35, 24, fill=OUTLINE, fill_opacity="0.15"))
    doc.add(circle(32, 32, 24, fill=fill, stroke=OUTLINE, stroke_width=5))
    doc.add(ellipse(25, 24, 7, 4, fill=WHITE, fill_opacity="0.8", transform="rotate(-35 25 24)"))
    return doc


def focus_dot_selected():
    doc = Document(96, 96)
    halo = doc.radial("halo", [(0, "#fff3b0", "0.9"), (0.6, "#ffe27a", "0.45"), (1, "#ffe27a", "0")])
    body = doc.radial("body", [(0, "#ffa3c8"), (0.65, "#ff5c9a"), (1, "#e8437f")], cx="40%", cy="32%", r="70%")
    doc.add(circle(48, 48, 47, fill=halo))
    doc.add(circle(49, 52, 32, fill=OUTLINE, fill_opacity="0.18"))
    doc.add(circle(48, 48, 32, fill=body, stroke=OUTLINE, stroke_width=6))
    doc.add(path(d("M", 26, 40, "A", 24, 24, 0, 0, 1, 44, 23), fill="none", stroke=WHITE, stroke_width=6,
                 stroke_linecap="round", opacity="0.85"))
    doc.add(path(rounded_polygon(star_pts(49, 51, 17, 8), 2.5), fill="#ffe46b", stroke=OUTLINE, stroke_width=4,
                 stroke_linejoin="round"))
    doc.add(*m.twinkle(80, 18, 9, WHITE))
    return doc


def select_title():
    """A ribbon banner with folded tails, stitched edges and small hearts and
    stars, with three cupcakes in the middle instead of lettering."""
    doc = Document(900, 220)
    face = doc.linear("face", [(0, "#ff9cc6"), (0.5, "#ff74ac"), (1, "#f0558f")])
    tail = doc.linear("tail", [(0, "#f06aa5"), (1, "#d24a86")])
    ol = dict(stroke=OUTLINE, stroke_width=8, stroke_linejoin="round")
    cx = 450
    # tails behind the band, each with its fold
    for side in (-1, 1):
        ox = cx + side * 300
        end = cx + side * 440
        tail_pts = d("M", ox, 70, "L", end, 76, "L", end - side * 42, 126, "L", end, 178, "L", ox, 184, "Z")
        doc.add(path(tail_pts, fill=tail, **ol))
        fold = d("M", cx + side * 330, 150, "L", cx + side * 330, 190, "L", cx + side * 300, 184, "Z")
        doc.add(path(fold, fill=darker("#d24a86", 0.25), **ol))
    # the band arcs gently upward in the middle
    band = d("M", cx - 340, 40, "Q", cx, 4, cx + 340, 40, "L", cx + 340, 150, "Q", cx, 114, cx - 340, 150, "Z")
    doc.add(path(band, fill=face, **ol))
    doc.add(path(d("M", cx - 318, 62, "Q", cx, 27, cx + 318, 62), fill="none", stroke=WHITE, stroke_width=6,
                 stroke_linecap="round", opacity="0.55"))
    # stitched edges: short dashes along each curve
    for y0, ym in ((52, 16), (138, 102)):
        stitches = []
        for i in range(28):
            t0, t1 = (i + 0.2) / 28, (i + 0.65) / 28
            pts = []
            for t in (t0, t1):
                x = (1 - t) ** 2 * (cx - 322) + 2 * (1 - t) * t * cx + t * t * (cx + 322)
                y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * ym + t * t * y0
                pts.append((x, y))
            stitches.append(d("M", *pts[0], "L", *pts[1]))
        doc.add(path(" ".join(stitches), fill="none", stroke="#ffe0ee", stroke_width=4, stroke_linecap="round"))
    for side in (-1, 1):
        doc.add(*m.heart(cx + side * 282, 92, 22, "#ffffff", rot=side * 12, lw=5))
        doc.add(*m.star(cx + side * 214, 76 + 4, 14, "#ffe46b", rot=side * 10, lw=4, shine=False))
        doc.add(*m.twinkle(cx + side * 400, 30, 12, "#ffe46b"))
        doc.add(*m.twinkle(cx + side * 160, 180, 10, "#ffd0e3"))
    # three cupcakes in the theme colours, the middle one biggest and standing a little higher
    for x, y, s, frosting, wrapper, rot in ((cx - 118, 90, 34, "#fff2f8", "#8fe388", -8),
                                            (cx + 118, 90, 34, "#c59cff", "#ffd34d", 8),
                                            (cx, 80, 42, "#ffb3d4", "#6fc8ff", 0)):
        doc.add(*m.cupcake(x, y, s, frosting, wrapper, rot=rot, lw=4.5))
    return doc
