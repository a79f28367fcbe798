"""Toppings, 160 x 160, centred: cherry, strawberry, candle and cookie in
each theme's colours, then four of the theme's own items."""

import math

import shapes as S
from palette import THEMES, darker, lighter
from svgkit import OUTLINE, circle, ellipse, group, num, path, rect

SIZE = 160
LW = 5
C = 80


def cherry(doc, colour="#e02849", stem="#5a8a3a", leaf=True):
    g = doc.radial("cherry", [(0, lighter(colour, 0.35)), (1, colour)], cx="38%", cy="35%", r="65%")
    out = [path("M 82 84 Q 84 40 112 20", fill="none", stroke=OUTLINE, stroke_width=11, stroke_linecap="round"),
           path("M 82 84 Q 84 40 112 20", fill="none", stroke=stem, stroke_width=5, stroke_linecap="round")]
    if leaf:
        out.append(path("M 108 24 Q 126 4 146 18 Q 128 36 108 24 Z", fill="#7cc86a", **S.ol(4)))
    out += [circle(78, 106, 40, fill=g, **S.ol(LW)), S.shine(62, 90, 12, 8, -35, "0.8"),
            circle(96, 120, 4, fill="#ffffff", fill_opacity="0.4")]
    return out


def strawberry(doc, colour="#f0483e"):
    return [S.strawberry(C, 84, 136, colour, "#5cc85a", LW, rot=-10)]


def candle(doc, body, stripe, flame="#ffb02e"):
    out = [path("M 80 6 C 94 24 98 40 80 54 C 62 40 66 24 80 6 Z", fill=flame, **S.ol(4)),
           path("M 80 24 C 86 32 88 40 80 46 C 72 40 74 32 80 24 Z", fill="#ffe066"),
           path("M 80 54 L 80 64", fill="none", stroke=OUTLINE, stroke_width=4, stroke_linecap="round")]
    out.append(rect(62, 62, 36, 92, r=8, fill=body, **S.ol(LW)))
    for k in range(4):
        y = 70 + k * 21
        band = [(62, y + 12), (98, y), (98, y + 9), (62, y + 21)]
        out.append(path(S.poly_d(S.clip_above(S.clip_below(band, 64), 150)), fill=stripe))
    out.append(rect(62, 62, 36, 92, r=8, fill="none", **S.ol(LW)))
    out.append(rect(68, 70, 6, 70, r=3, fill="#ffffff", fill_opacity="0.5"))
    return out


def cookie(doc, base="#e0a860", chips="#7a4a2a", shape="round", icing=None):
    out = []
    if shape == "heart":
        pts = S.transform_pts(S.heart_pts(50), C, 76, 140)
        out.append(path(S.poly_d(pts), fill=base, **S.ol(LW)))
        if icing:
            out.append(path(S.poly_d(S.transform_pts(S.heart_pts(50), C, 74, 110)), fill=icing))
    elif shape == "star":
        pts = S.transform_pts(S.star_pts(5, 0.55), C, 86, 150)
        out.append(path(S.rounded_d(pts, 12), fill=base, **S.ol(LW)))
        if icing:
            out.append(path(S.rounded_d(S.transform_pts(S.star_pts(5, 0.55), C, 86, 118), 9), fill=icing))
    else:
        out.append(path(S.smooth_d(S.blob_pts(C, 84, 66, 4, 16, 0.04)), fill=base, **S.ol(LW)))
        if icing:
            out.append(path(S.smooth_d(S.blob_pts(C, 82, 52, 8, 16, 0.05)), fill=icing))
    if chips:
        for x, y, r in ((56, 66, 9), (98, 60, 8), (80, 92, 10), (52, 106, 7), (108, 104, 9), (84, 124, 7)):
            out.append(path(S.smooth_d(S.blob_pts(x, y, r, x + y, 7, 0.15)), fill=chips))
    out.append(S.shine(58, 56, 14, 7, -30, "0.45"))
    return out


def bow(doc, colour, knot):
    return [S.bow(C, 76, 150, colour, LW, knot=knot)]


def lollipop(doc, a, b):
    return [rect(74, 96, 12, 62, r=5, fill="#ffffff", **S.ol(4)),
            S.heart(C, 66, 124, a, LW),
            path(S.poly_d(S.transform_pts(S.heart_pts(40), C, 64, 78)), fill="none", stroke=b, stroke_width=7),
            S.shine(56, 44, 12, 7, -40, "0.8")]


def macaron(doc, shell, filling):
    return [ellipse(C, 106, 66, 30, fill=darker(shell, 0.1), **S.ol(LW)),
            rect(22, 74, 116, 24, r=12, fill=filling, **S.ol(LW)),
            ellipse(C, 66, 66, 32, fill=shell, **S.ol(LW)),
            S.shine(56, 54, 18, 7, -10, "0.6")]


def crown(doc, gold, gem):
    d = "M 18 128 L 12 52 L 46 84 L 80 34 L 114 84 L 148 52 L 142 128 Z"
    return [path(d, fill=gold, **S.ol(LW)), rect(16, 112, 128, 24, r=8, fill=darker(gold, 0.12), **S.ol(LW)),
            circle(12, 50, 9, fill=gem, **S.ol(4)), circle(80, 30, 10, fill=gem, **S.ol(4)),
            circle(148, 50, 9, fill=gem, **S.ol(4)), S.heart(C, 96, 30, gem, 3),
            S.shine(40, 96, 6, 14, 10, "0.5")]


def daisy(doc):
    return [S.daisy(C, C, 150, "#ffffff", "#ffd23f", LW, petals=10)]


def milk(doc, cap, spot):
    out = [path("M 56 34 L 56 50 C 56 66 34 70 34 92 L 34 140 Q 34 154 48 154 L 112 154 Q 126 154 126 140 L 126 92 "
                "C 126 70 104 66 104 50 L 104 34 Z", fill="#ffffff", **S.ol(LW))]
    for k, (x, y, r) in enumerate(((52, 110, 12), (104, 128, 10), (90, 96, 8))):
        out.append(path(S.smooth_d(S.blob_pts(x, y, r, k + 2, 12, 0.2)), fill=spot))
    out += [path("M 52 36 Q 50 14 80 12 Q 110 14 108 36 Q 80 44 52 36 Z", fill=cap, **S.ol(LW)),
            rect(42, 100, 8, 40, r=4, fill="#dde8f4"), S.shine(66, 22, 10, 5, -10, "0.6")]
    return out


def bell(doc, gold, strap):
    return [path("M 30 20 Q 80 44 130 20", fill="none", stroke=OUTLINE, stroke_width=14, stroke_linecap="round"),
            path("M 30 20 Q 80 44 130 20", fill="none", stroke=strap, stroke_width=6, stroke_linecap="round"),
            circle(C, 140, 12, fill=darker(gold, 0.3), **S.ol(4)),
            path("M 34 136 C 34 120 44 112 46 86 C 48 54 62 38 80 38 C 98 38 112 54 114 86 C 116 112 126 120 126 136 Q 80 148 34 136 Z",
                 fill=gold, **S.ol(LW)),
            path("M 44 122 Q 80 132 116 122", fill="none", stroke=darker(gold, 0.2), stroke_width=4),
            S.shine(62, 70, 8, 18, 15, "0.6")]


def apple(doc, colour="#f0483e"):
    return [path("M 80 44 C 60 26 20 34 22 78 C 24 122 54 150 80 138 C 106 150 136 122 138 78 C 140 34 100 26 80 44 Z",
                 fill=colour, **S.ol(LW)),
            path("M 80 46 Q 78 26 88 12", fill="none", stroke=OUTLINE, stroke_width=6, stroke_linecap="round"),
            path("M 86 26 Q 106 6 126 18 Q 108 38 86 26 Z", fill="#7cc86a", **S.ol(4)),
            S.shine(48, 70, 9, 18, 15, "0.6")]


def witch_hat(doc, colour, band):
    return [ellipse(C, 130, 74, 20, fill=darker(colour, 0.15), **S.ol(LW)),
            path("M 40 128 C 58 110 64 60 82 20 C 92 10 104 8 116 20 C 100 24 98 40 100 60 C 104 92 112 110 120 128 Q 80 140 40 128 Z",
                 fill=colour, **S.ol(LW)),
            path("M 44 124 Q 80 136 118 124 L 114 108 Q 80 120 50 108 Z", fill=band, **S.ol(4)),
            S.star(84, 84, 26, "#ffe066", 3)]


def moon(doc, colour):
    return [S.moon(C, C, 140, colour, LW, rot=-20), S.star(122, 40, 30, "#ffffff", 3), S.star(118, 112, 20, "#ffffff", 3)]


def pumpkin(doc):
    return [S.pumpkin(C, 86, 130, lw=LW)]


def potion(doc, liquid, cork):
    return [S.bottle_mini(C, 82, 150, liquid, lw=LW)]


def rocket(doc, body, nose, window):
    return [S.rocket(C, C, 150, body, nose, window, lw=LW, rot=20)]


def football(doc):
    return [S.football(C, C, 140, lw=LW)]


def star(doc, colour):
    return [S.star(C, 84, 150, colour, LW, inner=0.5, round_=0.1),
            circle(62, 90, 5, fill=OUTLINE), circle(98, 90, 5, fill=OUTLINE),
            path("M 70 104 Q 80 112 90 104", fill="none", stroke=OUTLINE, stroke_width=4, stroke_linecap="round")]


def planet(doc, colour, ring):
    return [path("M 12 104 Q 80 60 148 72", fill="none", stroke=OUTLINE, stroke_width=18, stroke_linecap="round"),
            path("M 12 104 Q 80 60 148 72", fill="none", stroke=ring, stroke_width=8, stroke_linecap="round"),
            circle(C, C, 50, fill=colour, **S.ol(LW)),
            ellipse(64, 92, 10, 6, fill=darker(colour, 0.15)), ellipse(98, 66, 7, 5, fill=darker(colour, 0.15)),
            path("M 28 110 Q 80 96 132 64", fill="none", stroke=OUTLINE, stroke_width=18, stroke_linecap="round"),
            path("M 28 110 Q 80 96 132 64", fill="none", stroke=ring, stroke_width=8, stroke_linecap="round"),
            S.shine(62, 58, 12, 7, -35, "0.6")]


def bamboo(doc):
    return [S.bamboo(60, 84, 146, lw=LW, rot=-12, width=28), S.bamboo(104, 92, 120, lw=LW, rot=14, width=24, leaves=False)]


def blossom(doc, petal, middle):
    return [S.blossom(C, C, 150, petal, middle, LW)]


def panda_cookie(doc):
    return cookie(doc, "#e8b878", None) + [S.panda_face(C, 88, 96, 4)]


def dango(doc):
    out = [path("M 34 150 L 128 12", fill="none", stroke=OUTLINE, stroke_width=10, stroke_linecap="round"),
           path("M 34 150 L 128 12", fill="none", stroke="#e8c890", stroke_width=4, stroke_linecap="round")]
    for (x, y), c in zip(((56, 118), (80, 82), (104, 46)), ("#a8d86a", "#ffffff", "#ffb3cc")):
        out += [circle(x, y, 27, fill=c, **S.ol(LW)), S.shine(x - 9, y - 10, 7, 4, -35, "0.7")]
    return out


def peach(doc):
    return [path("M 80 146 C 30 146 18 100 24 80 C 32 50 60 40 80 52 C 100 40 128 50 136 80 C 142 100 130 146 80 146 Z",
                 fill="#ffb0a0", **S.ol(LW)),
            path("M 80 56 Q 70 100 80 142", fill="none", stroke="#e88070", stroke_width=4, stroke_linecap="round"),
            path("M 80 52 Q 60 18 30 26 Q 46 58 80 52 Z", fill="#7cc86a", **S.ol(4)),
            path("M 80 52 Q 100 22 126 30 Q 110 58 80 52 Z", fill="#5aa84a", **S.ol(4)),
            S.shine(46, 90, 9, 18, 15, "0.55")]


def items(kind):
    t = THEMES[kind]
    if kind == 0:
        return [lambda d: cherry(d), lambda d: strawberry(d), lambda d: candle(d, "#ffffff", t["main"]),
                lambda d: cookie(d, "#e8b878", None, "heart", t["soft"]), lambda d: bow(d, t["main"], t["deep"]),
                lambda d: lollipop(d, t["accent"], "#ffffff"), lambda d: macaron(d, t["soft"], "#ffffff"),
                lambda d: crown(d, t["gold"], t["accent"])]
    if kind == 1:
        return [lambda d: cherry(d), lambda d: strawberry(d), lambda d: candle(d, "#ffffff", t["main"]),
                lambda d: cookie(d), lambda d: daisy(d), lambda d: milk(d, t["main"], t["spot"]),
                lambda d: bell(d, "#ffd23f", "#4fa8e0"), lambda d: apple(d)]
    if kind == 2:
        return [lambda d: cherry(d, "#8a1a6a", "#3b6a2a"), lambda d: strawberry(d, "#c02a5a"),
                lambda d: candle(d, t["main"], t["lime"], "#b6e63c"), lambda d: cookie(d, "#3b3340", None, "star", t["star"]),
                lambda d: witch_hat(d, t["main"], t["lime"]), lambda d: moon(d, t["star"]), lambda d: pumpkin(d),
                lambda d: potion(d, t["lime"], "#c98a4b")]
    if kind == 3:
        return [lambda d: cherry(d), lambda d: strawberry(d), lambda d: candle(d, "#ffffff", t["main"]),
                lambda d: cookie(d, "#e0a860", "#7a4a2a", "star"), lambda d: rocket(d, "#ffffff", t["red"], t["main"]),
                lambda d: football(d), lambda d: star(d, t["yellow"]), lambda d: planet(d, t["orange"], t["main"])]
    return [lambda d: cherry(d), lambda d: strawberry(d), lambda d: candle(d, "#ffffff", t["main"]),
            lambda d: panda_cookie(d), lambda d: bamboo(d), lambda d: blossom(d, t["pink"], t["blossom"]),
            lambda d: dango(d), lambda d: peach(d)]


def topping(doc, kind, i):
    return items(kind)[i](doc)


draw = topping
