"""Spills, the batter stream and the little effect pictures (drops, puffs,
balloons, stars). All but the smoke puff are tint layers: white and greys,
multiplied by a flavour colour in the game."""

import math

from bowl import _wobble
from gkit import TINT_DEEP, TINT_LINE, TINT_SHADE, TOL, WHITE, chain, poly_d, shape, star_pts
from svgkit import Document, circle, d, ellipse, path, rounded_polygon


def spilled_mix():
    """A soft blob of batter: a thick, rounded rim, two dollops splashed beside it and a
    glossy middle, all near white so the flavour tints it as cream, never as a dark pool."""
    doc = Document(260, 90)
    fill = doc.radial("batter", [(0, WHITE), (0.7, "#fbfbfd"), (1, "#ececf2")], cx="45%", cy="40%")
    rim = dict(TOL, stroke="#b4b4c0", stroke_width=5)
    doc.add(shape(_wobble(118, 50, 100, 28, 31, 0.07), fill=fill, **rim))
    # A raised ring just inside the edge: batter is thick and keeps a rounded lip.
    doc.add(shape(_wobble(118, 47, 84, 19, 31, 0.07), fill="none", stroke=TINT_SHADE, stroke_width=5))
    doc.add(circle(228, 60, 13, fill=fill, **rim))
    doc.add(circle(247, 38, 7, fill=fill, **dict(rim, stroke_width=4)))
    doc.add(circle(30, 24, 6, fill=fill, **dict(rim, stroke_width=4)))
    return doc


def spilled_mix_layer():
    """The spill's gloss: broad soft highlights and two sparkles."""
    doc = Document(180, 50)
    doc.add(ellipse(72, 18, 50, 9, fill=WHITE, opacity="0.95"))
    doc.add(ellipse(128, 30, 20, 6, fill=WHITE, opacity="0.85"))
    doc.add(circle(36, 30, 6, fill=WHITE, opacity="0.9"))
    doc.add(circle(160, 16, 5, fill=WHITE, opacity="0.85"))
    doc.add(circle(100, 36, 3, fill=WHITE, opacity="0.8"))
    return doc


def batter_stream():
    doc = Document(90, 320)
    left = chain((16, -4), ((14, 80), (30, 150), (28, 210)), ((26, 250), (20, 262), (20, 280)))
    drop = chain((20, 280), ((20, 304), (36, 314), (46, 314)), ((58, 314), (72, 304), (72, 282)))
    right = chain((72, 282), ((72, 262), (62, 246), (62, 212)), ((62, 150), (76, 80), (74, -4)))
    pts = left + drop[1:] + right[1:]
    fill = doc.linear("stream", [(0, WHITE), (0.55, "#f3f3f7"), (1, TINT_SHADE)], x2="100%", y2="0%")
    doc.add(path(poly_d(pts, closed=False), fill=fill))
    doc.add(path(poly_d(right, closed=False), fill="none", stroke=TINT_DEEP, stroke_width=10,
                 stroke_linecap="round", opacity="0.7", transform="translate(-6,0)"))
    doc.add(path(poly_d(pts, closed=False), fill="none", **TOL))
    doc.add(path(d("M", 30, 10, "Q", 28, 100, 38, 190), fill="none", stroke=WHITE, stroke_width=7,
                 stroke_linecap="round"))
    doc.add(ellipse(36, 294, 7, 5, fill=WHITE))
    return doc


def splash_drop():
    doc = Document(64, 64)
    fill = doc.radial("drop", [(0, WHITE), (0.6, "#f1f1f5"), (1, TINT_SHADE)], cx="40%", cy="38%")
    doc.add(circle(32, 34, 24, fill=fill, **dict(TOL, stroke_width=4)))
    doc.add(ellipse(24, 25, 7, 5, fill=WHITE, transform="rotate(-30 24 25)"))
    return doc


def _blob(circles):
    """One path of many circles: the fill is their union, so a see-through
    puff has no darker overlaps."""
    return " ".join(d("M", x - r, y, "A", r, r, 0, 1, 0, x + r, y, "A", r, r, 0, 1, 0, x - r, y, "Z")
                    for x, y, r in circles)


def smoke_puff():
    doc = Document(160, 140)
    puff = [(52, 82, 34), (84, 62, 40), (116, 84, 30), (80, 98, 32), (40, 104, 22), (126, 106, 20)]
    shade = [(x + 2, y + 8, r * 0.92) for x, y, r in puff]
    doc.add(path(_blob(shade), fill="#c9cad6", fill_opacity="0.55"))
    doc.add(path(_blob(puff), fill="#f7f7fa", fill_opacity="0.85"))
    doc.add(path(_blob([(74, 52, 16), (56, 72, 10)]), fill=WHITE, fill_opacity="0.9"))
    return doc


def balloon():
    doc = Document(130, 200)
    cx, cy = 65, 74
    body = chain((cx, cy - 66), ((cx + 40, cy - 66), (cx + 58, cy - 34), (cx + 58, cy - 4)),
                 ((cx + 58, cy + 34), (cx + 26, cy + 62), (cx, cy + 66)),
                 ((cx - 26, cy + 62), (cx - 58, cy + 34), (cx - 58, cy - 4)),
                 ((cx - 58, cy - 34), (cx - 40, cy - 66), (cx, cy - 66)))
    fill = doc.radial("balloon", [(0, WHITE), (0.55, "#ececf2"), (1, "#c8c8d4")], cx="38%", cy="32%", r="65%")
    string = d("M", cx, cy + 76, "C", cx - 14, cy + 92, cx + 14, cy + 104, cx, cy + 122)
    doc.add(path(string, fill="none", stroke=TINT_LINE, stroke_width=3, stroke_linecap="round"))
    doc.add(path(d("M", cx - 8, cy + 78, "L", cx + 8, cy + 78, "L", cx + 3, cy + 64, "L", cx - 3, cy + 64, "Z"),
                 fill=TINT_SHADE, **dict(TOL, stroke_width=4)))
    doc.add(shape(body[:-1], fill=fill, **dict(TOL, stroke_width=5)))
    doc.add(ellipse(cx - 24, cy - 30, 11, 20, fill=WHITE, transform=f"rotate(25 {cx - 24} {cy - 30})"))
    doc.add(circle(cx - 34, cy + 2, 5, fill=WHITE))
    return doc


def pop_star():
    doc = Document(60, 60)
    doc.add(path(rounded_polygon(star_pts(30, 32, 26, 12), 3), fill=WHITE, **dict(TOL, stroke_width=4)))
    doc.add(circle(24, 26, 3.5, fill=TINT_SHADE))
    return doc
