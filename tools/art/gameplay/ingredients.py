"""The ingredients on the worktop, their target outlines and the cake pan.

Each ingredient's outline comes from the same points it is drawn with, so a
target (`silhouette(kind)`) matches its picture exactly.
"""

import math

from bowl import _rand, _swirl, _swirl_pts
from gkit import (OL, OL_THIN, TINT_DEEP, TINT_LINE, TINT_SHADE, WHITE, arc_pts, chain, darker,
                  heart_d, hull, lighter, move, poly_d, rotate, shape, silhouette as target, sparkle)
from svgkit import OUTLINE, Document, circle, d, ellipse, group, line, path, rect, rounded_polygon

SHELL = ("#fffaf0", "#f3dcb8")


# ---------------------------------------------------------------- egg

def egg_pts(cx, cy, a, b, steps=48):
    """An egg, narrower at the top; clockwise from the top."""
    return [(cx + a * math.sin(t) * (1 - 0.14 * math.cos(t)), cy - b * math.cos(t))
            for t in (2 * math.pi * i / steps for i in range(steps))]


def egg():
    doc = Document(120, 150)
    fill = doc.radial("shell", [(0, SHELL[0]), (0.65, "#fbefd9"), (1, SHELL[1])], cx="38%", cy="35%", r="70%")
    pts = egg_pts(60, 78, 46, 64)
    doc.add(ellipse(60, 142, 36, 5, fill=OUTLINE, fill_opacity="0.12"))
    doc.add(shape(pts, fill=fill, **OL))
    doc.add(path(d("M", 90, 60, "Q", 106, 104, 76, 132), fill="none", stroke="#e9c99a", stroke_width=7,
                 stroke_linecap="round", opacity="0.7"))
    doc.add(ellipse(40, 50, 10, 17, fill=WHITE, opacity="0.9", transform="rotate(20 40 50)"))
    doc.add(circle(48, 80, 4, fill=WHITE, opacity="0.8"))
    return doc


def _shell_piece(top, cx, cy, a, b, crack):
    """The top cap or bottom cup of an egg broken along a zigzag at y = cy + crack."""
    y0 = cy + crack
    pts = egg_pts(cx, cy, a, b, 64)
    keep = [p for p in pts if (p[1] <= y0) == top]
    if top:  # the run wraps round the top: start at its left end
        i = max(range(len(keep)), key=lambda k: (keep[k][0] < cx, keep[k][1]))
        keep = keep[i:] + keep[:i]
        keep = sorted([p for p in keep if p[0] < cx], key=lambda p: -p[1]) + \
            sorted([p for p in keep if p[0] >= cx], key=lambda p: p[1])
    else:
        keep = sorted([p for p in keep if p[0] >= cx], key=lambda p: p[1]) + \
            sorted([p for p in keep if p[0] < cx], key=lambda p: -p[1])
    x0, x1 = keep[0][0], keep[-1][0]
    n = 6
    zig = [(x1 + (x0 - x1) * i / n, y0 + (7 if i % 2 else -7) * (1 if top else -1)) for i in range(1, n)]
    return keep + zig


def egg_break():
    doc = Document(200, 170)
    fill = doc.radial("shell", [(0, SHELL[0]), (0.7, "#fbefd9"), (1, SHELL[1])], cx="40%", cy="40%", r="70%")
    # White and yolk dropping between the halves.
    white = chain((86, 60), ((80, 90), (62, 120), (70, 144)), ((78, 166), (122, 166), (130, 144)),
                  ((138, 120), (120, 90), (114, 60)))
    doc.add(shape(white, fill="#fbfbff", fill_opacity="0.95", **OL_THIN))
    doc.add(path(d("M", 92, 70, "Q", 86, 100, 80, 122), fill="none", stroke=WHITE, stroke_width=6,
                 stroke_linecap="round"))
    yolk = doc.radial("yolk", [(0, "#ffe466"), (0.7, "#ffc21f"), (1, "#ffa51a")], cx="40%", cy="35%")
    doc.add(circle(100, 138, 22, fill=yolk, **OL_THIN))
    doc.add(ellipse(93, 130, 7, 4, fill=WHITE, opacity="0.85"))
    for x, y, r in ((100, 44, 5), (94, 30, 3.5)):
        doc.add(circle(x, y, r, fill="#fbfbff", **dict(OL_THIN, stroke_width=3)))
    # The two halves, their broken edges facing down toward the middle.
    cap = rotate(_shell_piece(True, 0, 0, 38, 52, 4), -40)
    cup = rotate(_shell_piece(False, 0, 0, 38, 52, 4), 180 + 40)
    for pts, (x, y) in ((cap, (48, 54)), (cup, (152, 50))):
        p = move(pts, x, y)
        doc.add(shape(p, fill=fill, **OL))
    doc.add(ellipse(30, 40, 6, 11, fill=WHITE, opacity="0.85", transform="rotate(-10 30 40)"))
    doc.add(ellipse(168, 34, 6, 10, fill=WHITE, opacity="0.85", transform="rotate(20 168 34)"))
    for x, y in ((18, 96), (184, 92), (100, 12)):
        doc.add(sparkle(x, y, 9, fill="#ffe066", stroke=OUTLINE, stroke_width=2))
    return doc


# ---------------------------------------------------------------- butter

def _dish(cx, cy):
    return [ellipse(cx, cy + 4, 104, 25, fill="#8fc9ea", **OL),
            ellipse(cx, cy, 104, 23, fill="#bfe8ff", **OL),
            ellipse(cx, cy + 2, 80, 14, fill="#dff4ff"),
            path(d("M", cx - 84, cy - 6, "Q", cx - 60, cy - 16, cx - 20, cy - 18), fill="none",
                 stroke=WHITE, stroke_width=5, stroke_linecap="round")]


def _paper(cx, cy):
    pts = [(cx - 80, cy + 6), (cx - 52, cy - 16), (cx + 82, cy - 14), (cx + 60, cy + 10)]
    return [path(rounded_polygon(pts, 6), fill="#fffdf2", **OL_THIN),
            path(d("M", cx + 60, cy + 10, "L", cx + 70, cy - 4, "L", cx + 82, cy - 14), fill="#f2ead2",
                 stroke=OUTLINE, stroke_width=3, stroke_linejoin="round")]


BLOCK = [(46, 56), (68, 32), (174, 32), (174, 76), (152, 98), (46, 98)]


def _block():
    top = [(46, 56), (68, 32), (174, 32), (152, 56)]
    side = [(152, 56), (174, 32), (174, 76), (152, 98)]
    return [path(rounded_polygon(BLOCK, 10), fill="#ffd95a"),
            path(rounded_polygon(top, 7), fill="#fff1a3"),
            path(rounded_polygon(side, 6), fill="#f4c443"),
            path(rounded_polygon(BLOCK, 10), fill="none", **OL),
            path(d("M", 48, 56, "L", 152, 56, "L", 152, 96, "M", 152, 56, "L", 172, 34), fill="none",
                 stroke=OUTLINE, stroke_width=4, stroke_linecap="round", stroke_linejoin="round"),
            ellipse(96, 42, 24, 5, fill=WHITE, opacity="0.8"),
            path(d("M", 60, 66, "L", 60, 88), stroke=WHITE, stroke_width=6, stroke_linecap="round",
                 opacity="0.6")]


def butter():
    doc = Document(220, 130)
    doc.add(*_dish(110, 98), *_paper(110, 94), *_block())
    return doc


def butter_holder():
    doc = Document(220, 80)
    doc.add(*_dish(110, 44), *_paper(110, 40))
    return doc


def butter_outline():
    return hull(arc_pts(110, 102, 108, 29, 0, 360, 48) + BLOCK)


# ---------------------------------------------------------------- bags

class Bag:
    def __init__(self, w, h, x0, x1, top, bottom, paper, band, label):
        self.w, self.h = w, h
        self.x0, self.x1, self.top, self.bottom = x0, x1, top, bottom
        self.paper, self.band, self.label = paper, band, label

    def body(self):
        return [(self.x0 + 4, self.top), (self.x1 - 4, self.top), (self.x1 + 2, self.bottom),
                (self.x0 - 2, self.bottom)]

    def fold(self):
        y = self.top - 24
        n = 8
        teeth = [(self.x0 + 4 + (self.x1 - self.x0 - 8) * i / n, y + (0 if i % 2 else -6)) for i in range(n + 1)]
        return teeth + [(self.x1 - 2, self.top + 8), (self.x0 + 2, self.top + 8)]

    def outline(self):
        return hull(self.body() + self.fold())


SUGAR = Bag(180, 240, 58, 170, 48, 228, "#ffd3e2", "#ff86ad", "sugar")
FLOUR = Bag(190, 250, 60, 180, 52, 238, "#f6e4c0", "#6cc9f5", "flour")


def _bag(doc, bag, state):
    out = []
    body = bag.body()
    out.append(ellipse((bag.x0 + bag.x1) / 2, bag.bottom + 2, (bag.x1 - bag.x0) / 2 + 6, 6,
                       fill=OUTLINE, fill_opacity="0.12"))
    paper = doc.linear("paper", [(0, lighter(bag.paper, 0.3)), (0.6, bag.paper), (1, darker(bag.paper, 0.08))],
                       x2="100%", y2="0%")
    if state == 0:
        out.append(path(rounded_polygon(bag.fold(), 4), fill=bag.band, **OL))
    else:
        # Open top: the back of the bag and its inside showing, the left corner pinched into a spout.
        cx = (bag.x0 + bag.x1) / 2
        back = [(bag.x0 + 10, bag.top + 6), (bag.x0 + 16, bag.top - 16), (cx, bag.top - 10),
                (bag.x1 - 10, bag.top - 20), (bag.x1 - 4, bag.top + 6)]
        out.append(path(rounded_polygon(back, 5), fill=darker(bag.paper, 0.1), **OL_THIN))
        out.append(ellipse(cx + 6, bag.top + 4, (bag.x1 - bag.x0) / 2 - 12, 9, fill="#5a3f52"))
        out.append(ellipse(cx + 10, bag.top + 4, (bag.x1 - bag.x0) / 2 - 26, 5,
                           fill="#ffffff" if bag.label == "sugar" else "#fbf4e6"))
    out.append(path(rounded_polygon(body, 12), fill=paper, **OL))
    out.append(rect(bag.x0, bag.top + 14, bag.x1 - bag.x0, 16, fill=bag.band, opacity="0.9"))
    out.append(line(bag.x0 + 2, bag.top + 14, bag.x1 - 1, bag.top + 14, stroke=OUTLINE, stroke_width=3))
    out.append(line(bag.x0 + 1, bag.top + 30, bag.x1, bag.top + 30, stroke=OUTLINE, stroke_width=3))
    if state:
        sx, sy = bag.x0 + 2, bag.top + 2
        out.append(ellipse(sx, sy, 9, 6, fill="#5a3f52", stroke=OUTLINE, stroke_width=4,
                           transform=f"rotate(-35 {sx} {sy})"))
    out.append(path(d("M", bag.x0 + 14, bag.top + 44, "L", bag.x0 + 12, bag.bottom - 20), fill="none",
                    stroke=WHITE, stroke_width=7, stroke_linecap="round", opacity="0.55"))
    out += _label(doc, bag)
    return out


def _label(doc, bag):
    cx = (bag.x0 + bag.x1) / 2 + 4
    cy = (bag.top + 30 + bag.bottom) / 2 + 4
    r = (bag.x1 - bag.x0) * 0.33
    out = [circle(cx, cy, r, fill=WHITE, **OL_THIN)]
    if bag.label == "sugar":
        for dx, dy in ((-13, 8), (13, 8), (0, -12)):
            x, y, s = cx + dx, cy + dy, 11
            out.append(path(rounded_polygon([(x - s, y - s * 0.4), (x, y - s), (x + s, y - s * 0.4), (x + s, y + s * 0.6),
                                             (x, y + s), (x - s, y + s * 0.6)], 3), fill="#f4f6ff", **dict(OL_THIN, stroke_width=3)))
            out.append(path(d("M", x - s, y - s * 0.4, "L", x, y + s * 0.2, "L", x + s, y - s * 0.4, "M", x, y + s * 0.2,
                              "L", x, y + s), fill="none", stroke=OUTLINE, stroke_width=2))
        out.append(sparkle(cx + r * 0.62, cy - r * 0.62, 8, fill="#ffd24d"))
    else:
        out.append(line(cx, cy + r * 0.7, cx, cy - r * 0.55, stroke="#d9a04a", stroke_width=4, stroke_linecap="round"))
        for k in range(4):
            y = cy + r * 0.35 - k * r * 0.28
            for side in (-1, 1):
                out.append(ellipse(cx + side * 7, y, 5, 9, fill="#ffc94d", stroke="#c78a2e", stroke_width=2,
                                   transform=f"rotate({side * 30} {cx + side * 7:.1f} {y:.1f})"))
        out.append(ellipse(cx, cy - r * 0.62, 4.5, 8, fill="#ffc94d", stroke="#c78a2e", stroke_width=2))
    out.append(path(heart_d(cx, cy + r + 22, 9), fill=bag.band, **dict(OL_THIN, stroke_width=3)))
    return out


def _grains(bag, state):
    """Sugar grains falling straight down from the spout at the top-left corner."""
    out = []
    rnd = _rand(11 + state)
    sx = bag.x0 - 6
    if state == 2:
        stream = chain((sx - 8, bag.top + 2), ((sx - 14, bag.top + 60), (sx - 16, 150), (sx - 18, bag.h)),
                       steps=8) + [(sx + 12, bag.h)] + chain((sx + 12, bag.h), ((sx + 10, 150), (sx + 10, bag.top + 60),
                                                                                  (sx + 8, bag.top + 2)), steps=8)[1:]
        out.append(shape(stream, fill="#fdfdff", stroke="#b9c2d8", stroke_width=4, stroke_linejoin="round"))
        out.append(path(d("M", sx - 4, bag.top + 20, "L", sx - 8, bag.h - 10), fill="none", stroke="#e3e7f2",
                        stroke_width=5, stroke_linecap="round"))
        count, spread = 26, 20
    else:
        count, spread = 9, 8
    for _ in range(count):
        y = bag.top + 14 + rnd() * (bag.h - bag.top - 20)
        x = sx + (rnd() * 2 - 1) * spread * (0.4 + 0.6 * (y - bag.top) / (bag.h - bag.top))
        s = 3 + rnd() * 2.5
        out.append(rect(x - s, y - s, 2 * s, 2 * s, r=1.5, fill=WHITE, stroke="#a9b3cc", stroke_width=1.5,
                        transform=f"rotate({int(rnd() * 90)} {x:.1f} {y:.1f})"))
    return out


def _cloud(bag, state):
    """Flour pouring from the spout as a soft cloud column."""
    out = []
    rnd = _rand(21 + state)
    sx = bag.x0 - 6
    if state == 1:
        puffs = [(sx + (rnd() - 0.5) * 14, bag.top + 16 + i * 24 + rnd() * 10, 4 + rnd() * 5 + i * 0.6)
                 for i in range(8)]
    else:
        puffs = [(sx + (rnd() - 0.5) * 10, bag.top + 10 + i * 15, 12 + i * 0.8) for i in range(13)]
    outline = " ".join(d("M", x - r, y, "A", r, r, 0, 1, 0, x + r, y, "A", r, r, 0, 1, 0, x - r, y, "Z")
                       for x, y, r in puffs)
    out.append(path(outline, fill="none", stroke="#c9b99a", stroke_width=6))
    out.append(path(outline, fill="#fbf6ec"))
    for x, y, r in puffs[::2]:
        out.append(circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill=WHITE, opacity="0.9"))
    return out


def sugar(state):
    doc = Document(SUGAR.w, SUGAR.h)
    doc.add(*_bag(doc, SUGAR, state))
    if state:
        doc.add(*_grains(SUGAR, state))
    return doc


def flour(state):
    doc = Document(FLOUR.w, FLOUR.h)
    doc.add(*_bag(doc, FLOUR, state))
    if state:
        doc.add(*_cloud(FLOUR, state))
    return doc


# ---------------------------------------------------------------- milk

CARTON = [(16, 98), (36, 46), (94, 46), (114, 98), (114, 262), (16, 262)]


def milk():
    doc = Document(130, 270)
    body = doc.linear("carton", [(0, WHITE), (0.65, "#f4f7fc"), (1, "#dfe6f2")], x2="100%", y2="0%")
    doc.add(ellipse(65, 263, 52, 6, fill=OUTLINE, fill_opacity="0.12"))
    doc.add(rect(34, 24, 62, 26, r=5, fill="#9fdcff", **OL))
    doc.add(path(rounded_polygon(CARTON, 8), fill=body, **OL))
    doc.add(path(rounded_polygon([(16, 98), (36, 46), (94, 46), (114, 98)], 6), fill="#9fdcff", **OL))
    doc.add(ellipse(82, 74, 13, 9, fill="#ff9f4d", **OL_THIN))
    doc.add(ellipse(80, 71, 5, 3, fill=WHITE, opacity="0.8"))
    wave = d("M", 16, 198, "Q", 40, 182, 65, 198, "Q", 90, 214, 114, 198, "L", 114, 254, "Q", 114, 262, 106, 262,
             "L", 24, 262, "Q", 16, 262, 16, 254, "Z")
    doc.add(path(wave, fill="#6cc9f5"))
    doc.add(path(d("M", 16, 198, "Q", 40, 182, 65, 198, "Q", 90, 214, 114, 198), fill="none", **OL_THIN))
    # Label: a milk drop with a heart.
    drop = d("M", 65, 112, "C", 80, 134, 90, 146, 90, 158, "C", 90, 172, 78, 182, 65, 182,
             "C", 52, 182, 40, 172, 40, 158, "C", 40, 146, 50, 134, 65, 112, "Z")
    doc.add(path(drop, fill=WHITE, **OL_THIN))
    doc.add(path(heart_d(65, 160, 11), fill="#ff7aa8"))
    doc.add(path(d("M", 50, 150, "Q", 52, 140, 58, 132), fill="none", stroke="#cfe6f7", stroke_width=4,
                 stroke_linecap="round"))
    doc.add(path(d("M", 28, 110, "L", 28, 184), fill="none", stroke="#e8eef8", stroke_width=7, stroke_linecap="round"))
    for x, y in ((36, 226), (92, 236), (64, 246)):
        doc.add(circle(x, y, 6, fill=WHITE, opacity="0.85"))
    doc.add(path(rounded_polygon(CARTON, 8), fill="none", **OL))
    return doc


# ---------------------------------------------------------------- pan

PX, PY = 220, 55          # rim centre
PRX, PRY = 208, 46        # outer rim
PIRX, PIRY = 190, 40      # inner rim = the batter surface, pan_layer1
PB, PBRX, PBRY = 156, 194, 26


def pan():
    doc = Document(440, 190)
    metal = doc.linear("tin", [(0, "#ff9fbd"), (0.35, "#ffc9da"), (0.7, "#ff8fb0"), (1, "#e86a93")],
                       x2="100%", y2="0%")
    side = [(PX - PRX, PY)] + arc_pts(PX, PB, PBRX, PBRY, 180, 90, 18) + arc_pts(PX, PB, PBRX, PBRY, 90, 0, 18)[1:] \
        + [(PX + PRX, PY)]
    front = side + arc_pts(PX, PY, PRX, PRY, 0, 180, 36)[1:-1]
    doc.add(ellipse(PX, PB + 20, PBRX + 6, 12, fill=OUTLINE, fill_opacity="0.12"))
    doc.add(shape(front, fill=metal, **OL))
    # Fluted sides.
    for i in range(1, 12):
        a = 180 - i * 15
        x = PX + PRX * math.cos(math.radians(a))
        y_top = PY + PRY * math.sin(math.radians(a))
        xb = PX + PBRX * math.cos(math.radians(a))
        y_bot = PB + PBRY * math.sin(math.radians(a))
        doc.add(line(x, y_top + 6, xb, y_bot - 6, stroke="#e86a93", stroke_width=4, stroke_linecap="round",
                     opacity="0.6"))
    doc.add(path(d("M", PX - 170, 120, "Q", PX - 100, 150, PX - 30, 150), fill="none", stroke=WHITE,
                 stroke_width=7, stroke_linecap="round", opacity="0.6"))
    inner = doc.linear("inner", [(0, "#c94f78"), (1, "#f58fb0")])
    doc.add(ellipse(PX, PY, PRX, PRY, fill="#ffd3e0", **OL))
    doc.add(ellipse(PX, PY, PIRX, PIRY, fill=inner, **OL_THIN))
    doc.add(ellipse(PX, PY + 12, PIRX - 26, PIRY - 14, fill="#f59ab6"))
    doc.add(ellipse(PX, PY + 12, PIRX - 26, PIRY - 14, fill="none", stroke="#d9668f", stroke_width=3))
    doc.add(path(d("M", PX - 120, PY - PRY + 5, "Q", PX - 40, PY - PRY - 1, PX + 40, PY - PRY + 2),
                 fill="none", stroke=WHITE, stroke_width=4, stroke_linecap="round"))
    return doc


def pan_outline():
    return hull(arc_pts(PX, PY, PRX + 3, PRY + 3, 180, 360, 36) + arc_pts(PX, PB, PBRX + 3, PBRY + 3, 0, 180, 36))


def pan_layer1():
    doc = Document(380, 80)
    fill = doc.radial("batter", [(0, WHITE), (0.7, "#f3f3f7"), (1, TINT_SHADE)], cy="40%")
    doc.add(ellipse(190, 40, 186, 37, fill=fill, stroke=TINT_LINE, stroke_width=4))
    doc.add(path(d("M", 40, 46, "A", 150, 26, 0, 0, 0, 340, 46), fill="none", stroke=TINT_DEEP, stroke_width=4,
                 stroke_linecap="round", opacity="0.7"))
    doc.add(ellipse(110, 24, 40, 6, fill=WHITE))
    return doc


def pan_layer2():
    doc = Document(300, 60)
    pts = _swirl_pts(150, 30, 5, 128, 2.0, squash=0.2, start=0.8)
    doc.add(_swirl(move(pts, 0, 3), TINT_DEEP, 12))
    doc.add(_swirl(pts, WHITE, 10))
    return doc


# ---------------------------------------------------------------- targets

OUTLINES = {
    "egg": (lambda: egg_pts(60, 78, 49, 67), (120, 150)),
    "butter": (butter_outline, (220, 130)),
    "sugar": (lambda: SUGAR.outline(), (180, 240)),
    "flour": (lambda: FLOUR.outline(), (190, 250)),
    "milk": (lambda: hull(CARTON + [(34, 24), (96, 24), (34, 50), (96, 50)]), (130, 270)),
    "pan": (pan_outline, (440, 190)),
}


def silhouette(kind):
    outline, (w, h) = OUTLINES[kind]
    doc = Document(w, h)
    doc.add(*target(outline()))
    return doc
