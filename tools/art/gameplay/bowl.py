"""The mixing bowl in two halves, what goes into it and the batter stages.

The bowl is cut along its rim: bowl_back ends and bowl_front starts at the
rim ellipse's horizontal axis (500 x 120, centred on the seam), so contents
drawn between the two halves sit in the bowl. The contents are drawn on the
rim surface, an ellipse of 420 x 100 centred in a 440 x 110 canvas.
"""

import math

from gkit import (LW, OL, OL_THIN, TINT_DEEP, TINT_SHADE, WHITE, arc_pts, chain, darker, fit,
                  heart_d, hull, move, poly_d, rotate, shape, silhouette, sparkle)
from svgkit import OUTLINE, Document, circle, d, ellipse, group, path, rounded_polygon

W = 520
RX, RY = 250, 60          # outer rim
IRX, IRY = 232, 52        # inner rim edge
BODY = ("#8fdcf3", "#4fb8de")
RIM = "#c9f0fb"
INSIDE = ("#e9799f", "#ffb8d0")

SURF_W, SURF_H = 440, 110  # canvas of the surface layers
SX, SY, SRX, SRY = 220, 55, 210, 50


def _rand(seed):
    """A small deterministic generator, so every run writes the same files."""
    state = [seed * 2654435761 % 2 ** 32 or 1]

    def nxt():
        state[0] = (state[0] * 1103515245 + 12345) % 2 ** 31
        return state[0] / 2 ** 31
    return nxt


def _in_surface(rnd, scale=0.78):
    while True:
        u, v = rnd() * 2 - 1, rnd() * 2 - 1
        if u * u + v * v <= 1:
            return SX + u * SRX * scale, SY + v * SRY * scale


# ---------------------------------------------------------------- the bowl

def body_pts(cx, seam):
    """The outside of the bowl below the rim, from the left rim end round to the right."""
    left = chain((cx - RX, seam), ((cx - RX - 2, seam + 96), (cx - 180, seam + 188), (cx - 88, seam + 198)))
    right = [(2 * cx - x, y) for x, y in reversed(left)]
    return left + right


def foot_pts(cx, seam):
    return [(cx - 92, seam + 192), (cx + 92, seam + 192), (cx + 100, seam + 220), (cx - 100, seam + 220)]


def bowl_back():
    doc = Document(W, 200)
    cx, seam = W / 2, 200
    inside = doc.linear("inside", [(0, INSIDE[0]), (1, INSIDE[1])])
    outer = arc_pts(cx, seam, RX, RY, 180, 360, 48)
    inner = arc_pts(cx, seam, IRX, IRY, 180, 360, 48)
    doc.add(shape(outer + inner[::-1], fill=RIM))
    doc.add(shape(inner, fill=inside))
    # Shadow under the far rim and a light band on the rim.
    doc.add(shape(inner + arc_pts(cx, seam + 10, IRX - 6, IRY - 8, 360, 180, 48),
                  fill=OUTLINE, fill_opacity="0.12"))
    doc.add(path(d("M", cx - 150, seam - RY + 4, "Q", cx, seam - RY - 2, cx + 150, seam - RY + 4),
                 fill="none", stroke=WHITE, stroke_width=4, stroke_linecap="round", opacity="0.8"))
    doc.add(path(d("M", cx - IRX, seam, "A", IRX, IRY, 0, 0, 1, cx + IRX, seam), fill="none", **OL_THIN))
    doc.add(path(d("M", cx - RX, seam, "A", RX, RY, 0, 0, 1, cx + RX, seam), fill="none", **OL))
    return doc


def bowl_front():
    doc = Document(W, 260)
    cx, seam = W / 2, 0
    body = doc.linear("body", [(0, BODY[0]), (1, BODY[1])])
    doc.add(shape(foot_pts(cx, seam), fill=darker(BODY[1], 0.1), **OL))
    rim_lower = arc_pts(cx, seam, RX, RY, 0, 180, 48)
    outline = body_pts(cx, seam)
    doc.add(shape(outline + rim_lower[1:-1], fill=body))
    # Shade on the right, shine on the left.
    doc.add(shape(chain((cx + 170, seam + 50), ((cx + 236, seam + 60), (cx + 200, seam + 170), (cx + 90, seam + 200)),
                        ((cx + 170, seam + 160), (cx + 210, seam + 110), (cx + 170, seam + 50))),
                  fill=darker(BODY[1], 0.12), fill_opacity="0.35"))
    doc.add(path(d("M", cx - 205, seam + 78, "Q", cx - 190, seam + 150, cx - 120, seam + 182), fill="none",
                 stroke=WHITE, stroke_width=12, stroke_linecap="round", opacity="0.6"))
    doc.add(path(heart_d(cx, seam + 138, 34), fill="#ff7aa8", **OL_THIN))
    doc.add(path(d("M", cx - 20, seam + 118, "Q", cx - 12, seam + 110, cx - 4, seam + 116), fill="none",
                 stroke=WHITE, stroke_width=6, stroke_linecap="round", opacity="0.8"))
    for dx, dy in ((-130, 112), (130, 112), (-70, 175), (70, 175), (-175, 80), (175, 80)):
        doc.add(circle(cx + dx, seam + dy, 9, fill=WHITE, fill_opacity="0.85"))
    doc.add(path(poly_d(outline, closed=False), fill="none", **OL))
    # The front rim band over the body's top edge.
    inner_lower = arc_pts(cx, seam, IRX, IRY, 0, 180, 48)
    doc.add(shape(rim_lower + inner_lower[::-1], fill=RIM))
    doc.add(path(d("M", cx - IRX, seam, "A", IRX, IRY, 0, 0, 0, cx + IRX, seam), fill="none", **OL_THIN))
    doc.add(path(d("M", cx - RX, seam, "A", RX, RY, 0, 0, 0, cx + RX, seam), fill="none", **OL))
    return doc


def bowl_outline():
    """The whole bowl (back and front together) with the seam at y 0, clockwise
    from the left end of the rim."""
    half = len(body_pts(0, 0)) // 2
    body = body_pts(0, 0)
    top = arc_pts(0, 0, RX, RY, 180, 360, 48)
    foot = foot_pts(0, 0)
    return top + body[half:][::-1] + [foot[2], foot[3]] + body[:half][::-1]


def bowl_silhouette():
    doc = Document(W, 400)
    pts, _ = fit(rotate(bowl_outline(), -35), W, 400, margin=4)
    doc.add(*silhouette(pts))
    return doc


# ---------------------------------------------------------------- surfaces

def mix_0():
    doc = Document(SURF_W, SURF_H)
    fill = doc.linear("floor", [(0, "#f58db3"), (1, "#ffc9dc")])
    doc.add(ellipse(SX, SY, SRX, SRY, fill=fill))
    shadow = doc.radial("shadow", [(0, "#c95482", "0.45"), (0.6, "#d9608e", "0.25"), (1, "#e06a96", "0")])
    doc.add(ellipse(SX, SY + 8, SRX * 0.7, SRY * 0.62, fill=shadow))
    doc.add(path(d("M", SX - SRX + 14, SY - 6, "A", SRX - 14, SRY - 12, 0, 0, 1, SX + SRX - 14, SY - 6),
                 fill="none", stroke="#c95482", stroke_width=10, opacity="0.25"))
    return doc


def _surface(doc, gid, top, bottom, rim):
    fill = doc.linear(gid, [(0, top), (1, bottom)])
    return [ellipse(SX, SY, SRX, SRY, fill=fill),
            ellipse(SX, SY, SRX - 4, SRY - 3, fill="none", stroke=rim, stroke_width=8, opacity="0.6")]


def _lump(x, y, r, colour, rim):
    return group([ellipse(x, y + r * 0.25, r, r * 0.6, fill=rim, opacity="0.6"),
                  ellipse(x, y, r, r * 0.62, fill=colour),
                  ellipse(x - r * 0.3, y - r * 0.2, r * 0.35, r * 0.18, fill=WHITE, opacity="0.8")])


def _streak(x, y, ln, ang, colour, width):
    a = math.radians(ang)
    dx, dy = math.cos(a) * ln / 2, math.sin(a) * ln / 2 * 0.3
    bend = 0.35 * ln
    return path(d("M", x - dx, y - dy, "Q", x - math.sin(a) * bend * 0.3, y + math.cos(a) * bend * 0.3,
                  x + dx, y + dy), fill="none",
                stroke=colour, stroke_width=width, stroke_linecap="round")


def _swirl_pts(cx, cy, r0, r1, turns, squash=0.24, steps=90, start=0.0):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a = start + t * turns * 2 * math.pi
        r = r0 + (r1 - r0) * t
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * squash))
    return pts


def _swirl(pts, colour, width, **kw):
    return path(poly_d(pts, closed=False), fill="none", stroke=colour, stroke_width=width,
                stroke_linecap="round", stroke_linejoin="round", **kw)


def mix_stage(stage):
    doc = Document(SURF_W, SURF_H)
    tones = {1: ("#ffe9ae", "#fbd98a"), 2: ("#ffe8aa", "#f8d58a"), 3: ("#ffe6a6", "#f6d18a")}[stage]
    doc.add(*_surface(doc, f"batter{stage}", *tones, "#e9b868"))
    rnd = _rand(stage)
    yolk = {1: 7, 2: 4, 3: 0}[stage]
    lumps = {1: 11, 2: 5, 3: 0}[stage]
    for _ in range(yolk):
        x, y = _in_surface(rnd, 0.7)
        doc.add(_streak(x, y, 40 + rnd() * 50, rnd() * 360, "#ffc63a", 9 if stage == 1 else 6))
    for _ in range(lumps):
        x, y = _in_surface(rnd, 0.75)
        doc.add(_lump(x, y, 10 + rnd() * (10 if stage == 1 else 5), "#fffaf0", "#e8cf9c"))
    if stage >= 2:
        doc.add(_swirl(_swirl_pts(SX, SY, 8, 150, 2.2 if stage == 3 else 1.4), "#fff3cf", 8, opacity="0.8"))
    if stage == 3:
        doc.add(_swirl(_swirl_pts(SX, SY + 4, 14, 150, 2.2), "#eebf6e", 5, opacity="0.6"))
        doc.add(ellipse(SX - 90, SY - 22, 40, 7, fill=WHITE, opacity="0.7"))
    return doc


def mix_4_base():
    doc = Document(SURF_W, SURF_H)
    fill = doc.radial("base", [(0, "#ececf0"), (0.7, "#d6d6de"), (1, "#a9a9b8")])
    doc.add(ellipse(SX, SY, SRX, SRY, fill=fill))
    doc.add(ellipse(SX, SY + 6, SRX - 10, SRY - 8, fill="none", stroke="#9a9aa8", stroke_width=10,
                    opacity="0.35"))
    return doc


def mix_4_layer1():
    doc = Document(SURF_W, SURF_H)
    fill = doc.radial("batter", [(0, WHITE), (0.65, "#f4f4f7"), (1, TINT_SHADE)], cy="40%")
    doc.add(ellipse(SX, SY + 2, SRX - 6, SRY - 4, fill=fill))
    for k, (rx, ry) in enumerate(((170, 36), (120, 25))):
        doc.add(path(d("M", SX - rx, SY + 4, "A", rx, ry, 0, 0, 0, SX + rx, SY + 4), fill="none",
                     stroke=TINT_DEEP, stroke_width=5 - k, stroke_linecap="round", opacity="0.7"))
    doc.add(ellipse(SX, SY + 2, SRX - 6, SRY - 4, fill="none", stroke=TINT_DEEP, stroke_width=6))
    doc.add(ellipse(SX - 100, SY - 24, 46, 8, fill=WHITE))
    return doc


def mix_4_layer2():
    doc = Document(SURF_W, SURF_H)
    pts = _swirl_pts(SX, SY, 6, 140, 2.0, start=0.6)
    doc.add(_swirl(move(pts, 0, 4), TINT_DEEP, 14))
    doc.add(_swirl(pts, WHITE, 12))
    doc.add(path(d("M", SX - 8, SY + 2, "Q", SX - 2, SY - 26, SX + 10, SY - 6, "Q", SX + 6, SY + 4, SX - 8, SY + 2, "Z"),
                 fill=WHITE, stroke=TINT_DEEP, stroke_width=3))
    return doc


# ---------------------------------------------------------------- ingredients in the bowl

def _wobble(cx, cy, rx, ry, seed, amount=0.08, steps=40):
    rnd = _rand(seed)
    ph = [rnd() * 6.28 for _ in range(3)]
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        k = 1 + amount * (math.sin(3 * a + ph[0]) + 0.6 * math.sin(5 * a + ph[1]) + 0.4 * math.cos(2 * a + ph[2]))
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def _yolk(doc, x, y, r):
    fill = doc.radial("yolk", [(0, "#ffe466"), (0.7, "#ffc21f"), (1, "#ffa51a")], cx="40%", cy="35%")
    return [ellipse(x, y + 5, r * 1.02, r * 0.72, fill="#e7d6b8", opacity="0.7"),
            ellipse(x, y, r, r * 0.72, fill=fill, **OL_THIN),
            ellipse(x - r * 0.35, y - r * 0.28, r * 0.3, r * 0.16, fill=WHITE, opacity="0.85")]


def bowl_egg(n):
    w, h = (200, 90) if n == 1 else (240, 100)
    doc = Document(w, h)
    if n == 1:
        doc.add(shape(_wobble(100, 48, 88, 34, 3), fill="#fbfbff", **OL_THIN))
        doc.add(shape(_wobble(92, 44, 58, 20, 4, 0.05), fill=WHITE))
        doc.add(*_yolk(doc, 104, 44, 28))
    else:
        doc.add(shape(_wobble(120, 52, 110, 40, 5), fill="#fbfbff", **OL_THIN))
        doc.add(shape(_wobble(116, 48, 80, 24, 6, 0.05), fill=WHITE))
        doc.add(*_yolk(doc, 82, 50, 26))
        doc.add(*_yolk(doc, 156, 44, 26))
    return doc


def bowl_butter():
    doc = Document(150, 80)
    top = [(32, 36), (52, 16), (122, 16), (104, 36)]
    front = [(32, 36), (104, 36), (104, 66), (32, 66)]
    side = [(104, 36), (122, 16), (122, 46), (104, 66)]
    doc.add(ellipse(76, 66, 60, 10, fill="#c9a36a", opacity="0.35"))
    doc.add(path(rounded_polygon([(32, 36), (52, 16), (122, 16), (122, 46), (104, 66), (32, 66)], 9),
                 fill="#ffd95a", **OL_THIN))
    doc.add(path(rounded_polygon(top, 6), fill="#fff1a3"))
    doc.add(path(rounded_polygon(side, 5), fill="#f4c443"))
    doc.add(path(rounded_polygon([(32, 36), (52, 16), (122, 16), (122, 46), (104, 66), (32, 66)], 9),
                 fill="none", **OL_THIN))
    doc.add(path(d("M", 104, 36, "L", 122, 17), fill="none", stroke=OUTLINE, stroke_width=3))
    doc.add(path(d("M", 34, 36, "L", 104, 36, "L", 104, 64), fill="none", stroke=OUTLINE, stroke_width=3))
    doc.add(ellipse(70, 25, 16, 4, fill=WHITE, opacity="0.8"))
    return doc


def _heap(x0, x1, base, peak, seed, steps=40):
    """A soft mound from x0 to x1 standing on `base`, `peak` high, with a gently lumpy top."""
    rnd = _rand(seed)
    ph = [rnd() * 6.28 for _ in range(2)]
    top = []
    for i in range(steps + 1):
        t = i / steps
        lump = 1 + 0.07 * math.sin(t * 19 + ph[0]) + 0.05 * math.sin(t * 31 + ph[1])
        top.append((x0 + (x1 - x0) * t, base - peak * math.sin(math.pi * t) ** 0.7 * lump))
    bottom = arc_pts((x0 + x1) / 2, base, (x1 - x0) / 2, 8, 0, 180, 12)
    return top + bottom[1:-1]


def bowl_sugar():
    doc = Document(200, 80)
    doc.add(ellipse(100, 68, 84, 8, fill="#c9c9d9", opacity="0.5"))
    doc.add(shape(_heap(18, 182, 66, 48, 7), fill="#fdfdff", **OL_THIN))
    doc.add(path(d("M", 120, 62, "Q", 150, 50, 166, 62, "Z"), fill="#e3e7f2"))
    doc.add(path(d("M", 60, 40, "Q", 80, 24, 104, 24), fill="none", stroke="#e3e7f2", stroke_width=5,
                 stroke_linecap="round"))
    rnd = _rand(8)
    for _ in range(18):
        x, y = 40 + rnd() * 120, 30 + rnd() * 32
        doc.add(circle(x, y, 2.2, fill="#cdd4e6"))
    for x, y, r in ((74, 36, 9), (128, 30, 11), (104, 52, 7), (150, 50, 6)):
        doc.add(sparkle(x, y, r, fill="#a9c6ff"))
        doc.add(sparkle(x, y, r * 0.6, fill=WHITE))
    return doc


def bowl_flour():
    doc = Document(220, 90)
    doc.add(ellipse(110, 76, 96, 9, fill="#d9c6a2", opacity="0.45"))
    doc.add(shape(_heap(16, 204, 74, 54, 9), fill="#fbf4e6", **OL_THIN))
    doc.add(path(d("M", 130, 70, "Q", 165, 52, 190, 70, "Z"), fill="#efe1c6"))
    doc.add(ellipse(82, 34, 20, 6, fill=WHITE, opacity="0.9"))
    for x, y, r in ((40, 24, 6), (176, 26, 5), (150, 16, 4), (62, 12, 4)):
        doc.add(circle(x, y, r, fill="#fbf4e6", opacity="0.7"))
    return doc


def bowl_milk():
    doc = Document(380, 100)
    fill = doc.radial("milk", [(0, WHITE), (0.7, "#f7f9ff"), (1, "#dfe6f3")])
    doc.add(ellipse(190, 50, 186, 46, fill=fill, stroke="#c6cfe2", stroke_width=4))
    for k, (rx, ry) in enumerate(((120, 28), (70, 16))):
        doc.add(ellipse(200, 54, rx, ry, fill="none", stroke="#e3e9f5", stroke_width=5 - k))
    doc.add(ellipse(110, 32, 40, 7, fill=WHITE))
    doc.add(ellipse(270, 66, 18, 4, fill=WHITE))
    return doc


# ---------------------------------------------------------------- whisk

def whisk():
    doc = Document(150, 470)
    cx, top, tip = 75, 214, 456
    wires = []
    for w in (14, 34, 52, 64):
        left = chain((cx - 4, top), ((cx - w * 0.3, top + 50), (cx - w, top + 120), (cx - w, top + 180)),
                     ((cx - w, top + 215), (cx - w * 0.55, tip - 2), (cx, tip)))
        right = [(2 * cx - x, y) for x, y in reversed(left)]
        wires.append(left + right[1:])
    for pts in wires:
        doc.add(path(poly_d(pts, False), fill="none", stroke=OUTLINE, stroke_width=10, stroke_linejoin="round"))
    for pts in wires:
        doc.add(path(poly_d(pts, False), fill="none", stroke="#c3cadb", stroke_width=5, stroke_linejoin="round"))
    doc.add(path(poly_d(wires[-1][:30], False), fill="none", stroke=WHITE, stroke_width=2, opacity="0.8"))
    metal = doc.linear("metal", [(0, "#e9eef7"), (0.5, "#c3cadb"), (1, "#9aa3b8")], x2="100%", y2="0%")
    doc.add(path(d("M", cx - 16, 186, "L", cx + 16, 186, "L", cx + 10, top + 8, "L", cx - 10, top + 8, "Z"),
                 fill=metal, **OL_THIN))
    handle = doc.linear("handle", [(0, "#ffb0cb"), (0.5, "#ff86ad"), (1, "#e8628c")], x2="100%", y2="0%")
    doc.add(path(d("M", cx - 20, 26, "Q", cx - 22, 10, cx, 10, "Q", cx + 22, 10, cx + 20, 26,
                   "L", cx + 24, 178, "Q", cx + 24, 192, cx, 192, "Q", cx - 24, 192, cx - 24, 178, "Z"),
                 fill=handle, **OL))
    doc.add(circle(cx, 36, 8, fill="#c95482", **OL_THIN))
    doc.add(path(d("M", cx - 10, 60, "L", cx - 12, 170), fill="none", stroke=WHITE, stroke_width=6,
                 stroke_linecap="round", opacity="0.7"))
    doc.add(path(heart_d(cx + 2, 120, 9), fill=WHITE, fill_opacity="0.9"))
    return doc
