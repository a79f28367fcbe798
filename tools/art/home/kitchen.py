"""Home screen kitchen, 2048 x 2048.

The game scales this to cover the screen and crops the edges, so the layout is
planned in nested frames around the centre:
  - x 551..1497 (portrait phone strip) holds utensils, a mixing bowl, the
    cupcake stand, the oven and the bunting;
  - x 256..1792 / y 256..1792 (tablet) adds the window and the jar shelves;
  - the outer 256 px only show on wide screens: the fridge, the clock, the plant.
The upper middle (title) and the centre just above the worktop (play button)
are kept to plain wallpaper and tiles.
"""

import math

from cupcake import cupcake
from svgkit import (OUTLINE, Document, circle, d, ellipse, group, line, path, polygon,
                    rect, rounded_polygon, translate)

SIZE = 2048
LW = 7  # outline width of furniture
OL = dict(stroke=OUTLINE, stroke_width=LW, stroke_linejoin="round", stroke_linecap="round")
OL_THIN = dict(OL, stroke_width=5)

WALL_TOP = 0
RAIL_Y = 1040          # chair rail between wallpaper and tiles
WORKTOP_Y = 1318       # back edge of the worktop
WORKTOP_FRONT = 1344   # where the front edge band starts
CABINET_Y = 1390       # the drawer row ends just above y 1497, the landscape crop
KICK_Y = 1926
FLOOR_Y = 1948

WINDOW_X = 401         # window centre; the window and curtains fit in x 256..551

BUNTING = ("#ff7aa8", "#ffd24d", "#6cc9f5", "#8edb6a", "#b996ff")


def wall(doc):
    out = [rect(0, 0, SIZE, RAIL_Y, fill="#c8eedf")]
    for i in range(0, SIZE // 64, 2):
        out.append(rect(i * 64 + 64, 0, 64, RAIL_Y, fill="#bde8d7"))
    # Tiny dots in the pale stripes.
    for i in range(0, SIZE // 64, 2):
        x = i * 64 + 32
        for j in range(8):
            y = 96 + j * 128 + (64 if (i // 2) % 2 else 0)
            if y < RAIL_Y - 30:
                out.append(circle(x, y, 7, fill="#e4f8ef"))
    # Soft light behind the title.
    glow = doc.radial("wall-glow", [(0, "#ffffff", "0.55"), (1, "#ffffff", "0")])
    out.append(ellipse(1024, 640, 760, 520, fill=glow))
    # Ceiling trim.
    out.append(rect(-10, -10, SIZE + 20, 44, fill="#fff3e2", **OL))
    return out


def bunting(doc):
    out = []
    swags = ((-60, 640), (640, 1408), (1408, 2108))
    for k, (x0, x1) in enumerate(swags):
        y0, sag = 44, 78
        pts = []
        steps = 40
        for i in range(steps + 1):
            t = i / steps
            pts.append((x0 + (x1 - x0) * t, y0 + sag * 4 * t * (1 - t)))
        out.append(path("M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in pts),
                        fill="none", stroke=OUTLINE, stroke_width=5, stroke_linecap="round"))
        flags = 7
        for i in range(flags):
            t = (i + 0.5) / flags
            x = x0 + (x1 - x0) * t
            y = y0 + sag * 4 * t * (1 - t)
            slope = sag * 4 * (1 - 2 * t) / (x1 - x0)
            ang = math.degrees(math.atan(slope))
            colour = BUNTING[(i + k * 2) % len(BUNTING)]
            flag = path("M -38 0 L 38 0 L 6 96 Q 0 108 -6 96 Z", fill=colour, **OL_THIN)
            shine = path("M -24 8 L -4 8 L -12 34 Z", fill="#ffffff", fill_opacity="0.45")
            out.append(group([flag, shine], f"translate({x:.1f},{y - 2:.1f}) rotate({ang:.1f})"))
    for x in (640, 1408):
        out.append(circle(x, 44, 11, fill="#ffd24d", **OL_THIN))
    return out


def tiles(doc):
    top, bottom = RAIL_Y + 26, WORKTOP_Y
    out = [rect(0, top, SIZE, bottom - top, fill="#fff7ec")]
    size = 84
    x = (SIZE // 2) % size - size  # grout lines symmetric around the centre
    grout = dict(stroke="#efdcc8", stroke_width=5)
    while x < SIZE:
        out.append(line(x + size / 2, top, x + size / 2, bottom, **grout))
        x += size
    y = top + size
    while y < bottom:
        out.append(line(0, y, SIZE, y, **grout))
        y += size
    # A few heart tiles, away from the centre.
    for cx, cy in ((352, 1108), (1696, 1108)):
        out.append(heart(cx, cy, 20, fill="#ffc2d4"))
    # Chair rail.
    out.append(rect(-10, RAIL_Y, SIZE + 20, 26, fill="#ffb3c7", **OL))
    return out


def heart(cx, cy, s, **kw):
    return path(d("M", cx, cy + s, "C", cx - s * 1.6, cy - s * 0.2, cx - s * 0.8, cy - s * 1.3,
                  cx, cy - s * 0.5, "C", cx + s * 0.8, cy - s * 1.3, cx + s * 1.6, cy - s * 0.2,
                  cx, cy + s, "Z"), **kw)


def window(doc):
    cx, w, top, bottom = 401, 210, 620, 1004
    x0, x1 = cx - w / 2, cx + w / 2
    r = w / 2
    arch_y = top + r
    glass = d("M", x0, bottom, "L", x0, arch_y, "A", r, r, 0, 0, 1, x1, arch_y, "L", x1, bottom, "Z")
    fr = 22
    frame = d("M", x0 - fr, bottom + 6, "L", x0 - fr, arch_y, "A", r + fr, r + fr, 0, 0, 1,
              x1 + fr, arch_y, "L", x1 + fr, bottom + 6, "Z")
    sky = doc.linear("sky", [(0, "#8fd4ff"), (1, "#e3f6ff")])
    out = [path(frame, fill="#fff6e8", **OL), path(glass, fill=sky)]
    # Sun, clouds and hills, all kept inside the pane.
    out.append(circle(cx + 50, 730, 28, fill="#ffe066", stroke="#ffb733", stroke_width=5))
    out.append(cloud(cx - 52, 772, 0.8))
    out.append(cloud(cx + 58, 884, 0.6))
    out.append(path(d("M", x0, 948, "Q", cx - 60, 904, cx, 936, "Q", cx + 60, 966, x1, 930,
                      "L", x1, bottom, "L", x0, bottom, "Z"), fill="#9fe07a"))
    out.append(path(d("M", x0, 980, "Q", cx - 30, 952, cx + 50, 972, "Q", cx + 80, 980, x1, 970,
                      "L", x1, bottom, "L", x0, bottom, "Z"), fill="#7ccc5c"))
    # Pane shine.
    out.append(polygon([(x0 + 20, 900), (x0 + 70, 800), (x0 + 90, 800), (x0 + 40, 900)],
                       fill="#ffffff", fill_opacity="0.35"))
    # Glazing bars.
    out.append(rect(cx - 7, top, 14, bottom - top, fill="#fff6e8", **OL_THIN))
    out.append(rect(x0, 812, w, 14, fill="#fff6e8", **OL_THIN))
    out.append(path(glass, fill="none", **OL))
    # Sill with a little flower pot.
    out.append(rect(x0 - 32, bottom, w + 64, 26, r=8, fill="#fff0da", **OL))
    out.append(flower_pot(cx, bottom, 0.8))
    return out


def cloud(x, y, s):
    parts = [
        ellipse(0, 10, 62, 22, fill="#ffffff"),
        circle(-28, 0, 24, fill="#ffffff"),
        circle(8, -12, 30, fill="#ffffff"),
        circle(38, 2, 20, fill="#ffffff"),
    ]
    return group(parts, translate(x, y, s))


def flower_pot(x, base_y, s):
    parts = [
        path("M -4 -40 Q -6 -70 -2 -96", fill="none", stroke="#4aa84a", stroke_width=7,
             stroke_linecap="round"),
        ellipse(-22, -58, 18, 9, fill="#7ed957", transform="rotate(-30 -22 -58)", **OL_THIN),
        ellipse(16, -66, 18, 9, fill="#7ed957", transform="rotate(25 16 -66)", **OL_THIN),
    ]
    for a in range(0, 360, 60):
        px = -2 + 16 * math.cos(math.radians(a))
        py = -104 + 16 * math.sin(math.radians(a))
        parts.append(circle(px, py, 12, fill="#ff8fb8", **OL_THIN))
    parts.append(circle(-2, -104, 10, fill="#ffd24d", **OL_THIN))
    parts.append(path("M -34 -46 L 34 -46 L 26 0 L -26 0 Z", fill="#ff9f6e", **OL))
    parts.append(rect(-40, -52, 80, 16, r=6, fill="#ffb68a", **OL_THIN))
    return group(parts, translate(x, base_y, s))


def curtains(doc):
    cloth = doc.linear("curtain", [(0, "#ff9dbb"), (1, "#ff7aa3")], x2="100%", y2="0%")
    out = []
    rod_y = 598
    for side in (-1, 1):
        # Outer edges line up with the frame; the curtain is tied back at y 860.
        ox = WINDOW_X + side * 127
        inner_top = WINDOW_X + side * 76
        tie = WINDOW_X + side * 96
        inner_bottom = WINDOW_X + side * 72
        pts = d("M", ox, rod_y, "L", inner_top, rod_y,
                "C", inner_top, 720, tie, 800, tie, 860,
                "C", tie, 930, inner_bottom, 980, inner_bottom, 1046,
                "Q", (inner_bottom + ox) / 2, 1060, ox, 1046, "Z")
        out.append(path(pts, fill=cloth, **OL))
        # Fold lines.
        for f in (0.35, 0.7):
            fx_top = ox + (inner_top - ox) * f
            fx_mid = ox + (tie - ox) * f
            fx_bot = ox + (inner_bottom - ox) * f
            out.append(path(d("M", fx_top, rod_y + 60, "Q", fx_mid, 860, fx_bot, 1030),
                            fill="none", stroke="#e8628c", stroke_width=4, stroke_linecap="round"))
        out.append(rect(min(ox, tie) - 8, 846, abs(tie - ox) + 16, 26, r=12, fill="#ffd24d", **OL_THIN))
    # Rod and scalloped valance.
    left, right = WINDOW_X - 135, WINDOW_X + 135
    out.append(rect(left, rod_y - 10, right - left, 16, r=8, fill="#d9a06b", **OL_THIN))
    for x in (left + 6, right - 6):
        out.append(circle(x, rod_y - 2, 12, fill="#ffd24d", **OL_THIN))
    vl, vr = WINDOW_X - 120, WINDOW_X + 120
    val = ["M", vl, rod_y, "L", vr, rod_y, "L", vr, 650]
    n = 5
    for i in range(n):
        xa = vr - i * ((vr - vl) / n)
        xb = xa - (vr - vl) / n
        val += ["Q", (xa + xb) / 2, 690, xb, 650]
    val += ["Z"]
    out.append(path(d(*val), fill="#ff8fb0", **OL))
    for i in range(n):
        out.append(circle(vl + (i + 0.5) * (vr - vl) / n, 650, 8, fill="#ffffff", fill_opacity="0.8"))
    return out


def fridge(doc):
    body = doc.linear("fridge", [(0, "#b8e4fa"), (1, "#8fd0f2")], x2="100%", y2="0%")
    x0, x1, top, bottom = -40, 234, 600, 1962
    out = [rect(x0 + 14, top + 14, x1 - x0, bottom - top, r=44, fill=OUTLINE, fill_opacity="0.12")]
    out.append(rect(x0, top, x1 - x0, bottom - top, r=44, fill=body, **OL))
    out.append(line(x0, 1000, x1, 1000, stroke=OUTLINE, stroke_width=LW))
    out.append(rect(186, 780, 22, 170, r=11, fill="#e9f7ff", **OL_THIN))
    out.append(rect(186, 1040, 22, 260, r=11, fill="#e9f7ff", **OL_THIN))
    out.append(rect(0, 640, 40, 320, r=18, fill="#ffffff", fill_opacity="0.35"))
    # Magnets and a drawing.
    out.append(heart(80, 740, 24, fill="#ff6f9c", **OL_THIN))
    out.append(star(130, 880, 26, fill="#ffd24d", **OL_THIN))
    paper = [rect(-70, -80, 140, 160, r=8, fill="#fffdf6", **OL_THIN),
             path("M -40 40 Q 0 -40 40 40", fill="none", stroke="#ff6f9c", stroke_width=8,
                  stroke_linecap="round"),
             path("M -26 40 Q 0 -14 26 40", fill="none", stroke="#ffd24d", stroke_width=8,
                  stroke_linecap="round"),
             path("M -12 40 Q 0 14 12 40", fill="none", stroke="#6cc9f5", stroke_width=8,
                  stroke_linecap="round"),
             circle(34, -46, 14, fill="#ffd24d"),
             circle(0, -76, 12, fill="#8edb6a", **OL_THIN)]
    out.append(group(paper, "translate(90,1150) rotate(-6)"))
    out.append(circle(60, 1380, 20, fill="#8edb6a", **OL_THIN))
    out.append(circle(130, 1450, 16, fill="#b996ff", **OL_THIN))
    return out


def star(cx, cy, r, **kw):
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return path(rounded_polygon(pts, r * 0.15), **kw)


def shelves(doc):
    out = []
    x0, x1 = 1526, 1784
    for y in (770, 1000):
        for bx in (x0 + 30, x1 - 30):
            out.append(path(d("M", bx - 14, y + 20, "L", bx + 14, y + 20, "L", bx, y + 62, "Z"),
                            fill="#e5a878", **OL_THIN))
        out.append(rect(x0, y, x1 - x0, 24, r=8, fill="#f2bd8a", **OL))
    # Upper shelf: three jars.
    out.append(jar(doc, 1584, 770, 78, 118, "#ff8fb8", "#ff5d8f", "candy"))
    out.append(jar(doc, 1664, 770, 66, 150, "#ffd24d", "#ffb733", "sprinkles"))
    out.append(jar(doc, 1738, 770, 64, 96, "#b996ff", "#8f6ae8", "cookies"))
    # Lower shelf: flour jar and a teapot.
    out.append(jar(doc, 1588, 1000, 86, 112, "#6cc9f5", "#fff3de", "flour"))
    out.append(teapot(1696, 1000))
    return out


def jar(doc, cx, base, w, h, lid, fill, kind):
    x0, top = cx - w / 2, base - h
    glass = doc.linear("glass", [(0, "#f3fbff"), (1, "#d6eef8")], x2="100%", y2="0%")
    parts = [rect(x0, top + 18, w, h - 18, r=16, fill=glass)]
    inner_top = top + h * 0.42
    if kind == "flour":
        parts.append(rect(x0 + 8, inner_top, w - 16, base - inner_top - 8, r=10, fill=fill))
        parts.append(heart(cx, base - 40, 13, fill="#ff8fb8"))
    elif kind == "candy":
        for i, (px, py) in enumerate(((-18, -22), (2, -20), (20, -24), (-10, -42), (12, -44),
                                      (-20, -62), (4, -64))):
            parts.append(circle(cx + px, base + py, 11, fill=BUNTING[i % 5]))
    elif kind == "sprinkles":
        band = (base - inner_top) / 4
        for i in range(4):
            parts.append(rect(x0 + 8, base - 8 - band * (i + 1), w - 16, band,
                              r=4 if i in (0, 3) else 0, fill=BUNTING[i]))
    elif kind == "cookies":
        for i in range(3):
            y = base - 22 - i * 24
            parts.append(ellipse(cx, y, w / 2 - 10, 11, fill="#e3a566", **OL_THIN))
            parts.append(circle(cx - 8, y - 2, 3, fill=OUTLINE))
            parts.append(circle(cx + 9, y + 1, 3, fill=OUTLINE))
    parts.append(rect(x0 + 8, top + 30, 8, h - 60, r=4, fill="#ffffff", fill_opacity="0.8"))
    parts.append(rect(x0, top + 18, w, h - 18, r=16, fill="none", **OL))
    parts.append(rect(x0 - 4, top, w + 8, 26, r=10, fill=lid, **OL))
    parts.append(circle(cx, top - 6, 9, fill=lid, **OL_THIN))
    return group(parts)


def teapot(cx, base):
    parts = [
        path(d("M", cx + 44, base - 50, "Q", cx + 78, base - 58, cx + 76, base - 92),
             fill="none", stroke=OUTLINE, stroke_width=22, stroke_linecap="round"),
        path(d("M", cx + 44, base - 50, "Q", cx + 78, base - 58, cx + 76, base - 92),
             fill="none", stroke="#ffb3c7", stroke_width=10, stroke_linecap="round"),
        path(d("M", cx - 44, base - 80, "C", cx - 84, base - 84, cx - 84, base - 34,
               cx - 44, base - 34), fill="none", stroke=OUTLINE, stroke_width=22,
             stroke_linecap="round"),
        path(d("M", cx - 44, base - 80, "C", cx - 84, base - 84, cx - 84, base - 34,
               cx - 44, base - 34), fill="none", stroke="#ffb3c7", stroke_width=10,
             stroke_linecap="round"),
        path(d("M", cx - 54, base - 6, "C", cx - 64, base - 70, cx - 36, base - 104, cx, base - 104,
               "C", cx + 36, base - 104, cx + 64, base - 70, cx + 54, base - 6,
               "Q", cx, base + 4, cx - 54, base - 6, "Z"), fill="#ffb3c7", **OL),
        path(d("M", cx - 30, base - 60, "Q", cx, base - 44, cx + 30, base - 60), fill="none",
             stroke="#ffffff", stroke_width=8, stroke_linecap="round"),
        circle(cx - 14, base - 74, 6, fill="#ffffff"),
        circle(cx + 16, base - 76, 6, fill="#ffffff"),
        ellipse(cx, base - 104, 34, 10, fill="#ff8fb0", **OL_THIN),
        circle(cx, base - 118, 10, fill="#ffd24d", **OL_THIN),
    ]
    return group(parts)


def clock(doc):
    cx, cy = 1924, 640
    out = [circle(cx + 8, cy + 10, 82, fill=OUTLINE, fill_opacity="0.12"),
           circle(cx, cy, 82, fill="#ffd24d", **OL),
           circle(cx, cy, 62, fill="#fffaf0", **OL_THIN)]
    for i in range(12):
        a = math.radians(i * 30)
        r = 48
        out.append(circle(cx + r * math.sin(a), cy - r * math.cos(a), 5 if i % 3 else 7,
                          fill="#ff7aa8" if i % 3 == 0 else OUTLINE))
    out.append(line(cx, cy, cx + 22, cy - 20, stroke=OUTLINE, stroke_width=8, stroke_linecap="round"))
    out.append(line(cx, cy, cx - 6, cy - 40, stroke=OUTLINE, stroke_width=6, stroke_linecap="round"))
    out.append(circle(cx, cy, 7, fill="#ff7aa8"))
    return out


def utensils(doc):
    out = []
    y = 930
    for bx in (600, 780):
        out.append(rect(bx - 8, y - 16, 16, 30, r=6, fill="#d9a06b", **OL_THIN))
    out.append(rect(580, y - 8, 220, 16, r=8, fill="#c0c7d6", **OL_THIN))
    hook = dict(fill="none", stroke=OUTLINE, stroke_width=5, stroke_linecap="round")
    for hx in (630, 690, 752):
        out.append(path(d("M", hx, y - 4, "Q", hx + 12, y + 14, hx, y + 24), **hook))
    # Wooden spoon.
    out.append(group([
        rect(-8, 0, 16, 150, r=8, fill="#e5a878", **OL_THIN),
        circle(0, 12, 4, fill=OUTLINE),
        ellipse(0, 176, 26, 38, fill="#e5a878", **OL),
        ellipse(-6, 168, 8, 16, fill="#ffffff", fill_opacity="0.4"),
    ], translate(630, y + 16, 1, 4)))
    # Whisk.
    wires = [path(d("M", -4, 90, "C", -w, 140, -w * 0.9, 220, 0, 226, "C", w * 0.9, 220, w, 140, 4, 90),
                  fill="none", stroke="#8d93a8", stroke_width=6, stroke_linejoin="round")
             for w in (10, 26, 40)]
    out.append(group([
        rect(-10, 0, 20, 96, r=10, fill="#ff8fb8", **OL_THIN),
        circle(0, 12, 4, fill=OUTLINE),
        *wires,
        path(d("M", -4, 90, "C", -40, 140, -36, 220, 0, 226, "C", 36, 220, 40, 140, 4, 90),
             fill="none", stroke=OUTLINE, stroke_width=3),
    ], translate(690, y + 16, 1, -2)))
    # Spatula.
    out.append(group([
        rect(-8, 0, 16, 120, r=8, fill="#6cc9f5", **OL_THIN),
        circle(0, 12, 4, fill=OUTLINE),
        rect(-28, 112, 56, 78, r=16, fill="#8edb6a", **OL),
        rect(-14, 126, 6, 46, r=3, fill=OUTLINE, fill_opacity="0.5"),
        rect(-3, 126, 6, 46, r=3, fill=OUTLINE, fill_opacity="0.5"),
        rect(8, 126, 6, 46, r=3, fill=OUTLINE, fill_opacity="0.5"),
    ], translate(752, y + 16, 1, -5)))
    return out


def worktop(doc):
    top = doc.linear("worktop-top", [(0, "#ffe3b8"), (1, "#f9d29c")])
    out = [rect(-20, WORKTOP_Y, SIZE + 40, WORKTOP_FRONT - WORKTOP_Y + 2, fill=top, **OL),
           rect(-20, WORKTOP_FRONT, SIZE + 40, CABINET_Y - WORKTOP_FRONT, r=10,
                fill="#f0ae74", **OL),
           line(0, WORKTOP_FRONT + 12, SIZE, WORKTOP_FRONT + 12, stroke="#ffd3a6",
                stroke_width=5)]
    return out


def cabinets(doc):
    out = [rect(-20, CABINET_Y, SIZE + 40, KICK_Y - CABINET_Y, fill="#ffb8cc"),
           rect(-20, CABINET_Y, SIZE + 40, 16, fill=OUTLINE, fill_opacity="0.12")]
    modules = ((236, 504), (504, 774), (1274, 1544), (1544, 1814), (1814, 2084))
    door = doc.linear("door", [(0, "#ffd3df"), (1, "#ffc0d1")])
    for x0, x1 in modules:
        out.append(rect(x0 + 14, CABINET_Y + 18, x1 - x0 - 28, 78, r=16, fill=door, **OL))
        out.append(rect((x0 + x1) / 2 - 34, CABINET_Y + 49, 68, 16, r=8, fill="#ffd24d", **OL_THIN))
        out.append(rect(x0 + 14, CABINET_Y + 122, x1 - x0 - 28, KICK_Y - CABINET_Y - 142, r=18,
                        fill=door, **OL))
        out.append(rect(x0 + 38, CABINET_Y + 148, x1 - x0 - 76, KICK_Y - CABINET_Y - 194, r=12,
                        fill="none", stroke="#ff9fb9", stroke_width=6))
        out.append(circle(x1 - 50 if x0 < 1024 else x0 + 50, CABINET_Y + 200, 14,
                          fill="#ffd24d", **OL_THIN))
        out.append(line(x1, CABINET_Y, x1, KICK_Y, stroke=OUTLINE, stroke_width=5))
    out.append(rect(-20, KICK_Y, SIZE + 40, FLOOR_Y - KICK_Y, fill="#f08fab", **OL))
    return out


def floor(doc):
    out = [rect(0, FLOOR_Y, SIZE, SIZE - FLOOR_Y, fill="#e9dcff")]
    size = 76
    rows = 2
    h = (SIZE - FLOOR_Y) / rows
    for r in range(rows):
        for c in range(-1, SIZE // size + 1):
            if (c + r) % 2 == 0:
                x = SIZE / 2 + c * size - size * 14
                out.append(rect(x, FLOOR_Y + r * h, size, h, fill="#fff6ea"))
    out.append(line(0, FLOOR_Y, SIZE, FLOOR_Y, stroke=OUTLINE, stroke_width=LW))
    return out


def oven(doc):
    x0, x1, top, bottom = 770, 1278, CABINET_Y + 4, KICK_Y + 2
    out = [rect(x0, top, x1 - x0, bottom - top, r=28, fill="#fff5ea", **OL)]
    # Control strip.
    out.append(rect(x0 + 22, top + 14, x1 - x0 - 44, 78, r=22, fill="#ff9fb9", **OL_THIN))
    kc = top + 53
    for kx in (850, 936, 1112, 1198):
        out.append(circle(kx, kc, 22, fill="#fff5ea", **OL_THIN))
        out.append(line(kx, kc, kx, kc - 16, stroke=OUTLINE, stroke_width=6,
                        stroke_linecap="round"))
    out.append(circle(1024, kc, 30, fill="#fffaf0", **OL_THIN))
    out.append(heart(1024, kc + 3, 13, fill="#ff5d8f"))
    # Door with its window.
    # The door ends above y 1792 so the tablet landscape crop shows it whole;
    # a warming drawer fills the rest.
    dy0, dy1 = top + 124, 1784
    out.append(rect(x0 + 24, dy0, x1 - x0 - 48, dy1 - dy0, r=24, fill="#ffeede", **OL))
    out.append(rect(860, dy0 + 20, 328, 22, r=11, fill="#ffd24d", **OL_THIN))
    wx0, wx1, wy0, wy1 = 842, 1206, dy0 + 62, dy1 - 24
    out.append(rect(x0 + 24, dy1 + 16, x1 - x0 - 48, bottom - 22 - dy1 - 16, r=20,
                    fill="#ffeede", **OL))
    out.append(rect(964, dy1 + 44, 120, 18, r=9, fill="#ff9fb9", **OL_THIN))
    glow = doc.radial("oven-glow", [(0, "#fff1a8"), (0.6, "#ffc466"), (1, "#ff9b55")], cy="60%", r="70%")
    out.append(rect(wx0, wy0, wx1 - wx0, wy1 - wy0, r=28, fill=glow))
    rack_y = wy1 - 46
    for mx, flavour in ((912, "strawberry"), (1024, "vanilla"), (1136, "mint")):
        out.append(muffin(mx, rack_y, flavour))
    out.append(line(wx0 + 6, rack_y, wx1 - 6, rack_y, stroke="#b8743f", stroke_width=6))
    out.append(polygon([(wx0 + 40, wy0 + 14), (wx0 + 90, wy0 + 14), (wx0 + 30, wy1 - 70),
                        (wx0 + 14, wy1 - 70), (wx0 + 14, wy0 + 60)],
                       fill="#ffffff", fill_opacity="0.3"))
    out.append(rect(wx0, wy0, wx1 - wx0, wy1 - wy0, r=28, fill="none", **OL))
    return out


def muffin(cx, base, flavour):
    from cupcake import FLAVOURS
    wrap, pleat, _, _ = FLAVOURS[flavour]
    parts = [
        path(d("M", -40, -20, "C", -46, -74, 46, -74, 40, -20, "Z"), fill="#e9a45c", **OL_THIN),
        ellipse(-14, -46, 10, 5, fill="#ffffff", fill_opacity="0.5", transform="rotate(-20 -14 -46)"),
        path("M -38 -22 L 38 -22 L 28 0 L -28 0 Z", fill=wrap, **OL_THIN),
        line(-12, -20, -9, -2, stroke=pleat, stroke_width=5),
        line(12, -20, 9, -2, stroke=pleat, stroke_width=5),
    ]
    return group(parts, translate(cx, base, 1.3))


def mixing_bowl(doc):
    cx, base = 680, WORKTOP_Y + 10
    bowl = doc.linear("bowl", [(0, "#7fd6f0"), (1, "#4fb8de")])
    out = [
        ellipse(cx, base, 92, 10, fill=OUTLINE, fill_opacity="0.15"),
        # Spoon handle leaning out of the bowl.
        group([rect(-9, -120, 18, 120, r=9, fill="#e5a878", **OL_THIN)], translate(cx + 20, base - 70, 1, 35)),
        ellipse(cx, base - 80, 86, 26, fill="#ffb3cf", **OL),
        ellipse(cx - 30, base - 90, 20, 7, fill="#ffffff", fill_opacity="0.6"),
        path(d("M", cx - 96, base - 80, "Q", cx - 90, base, cx, base - 4,
               "Q", cx + 90, base, cx + 96, base - 80, "Z"), fill=bowl, **OL),
        path(d("M", cx - 70, base - 60, "Q", cx - 60, base - 26, cx - 30, base - 18),
             fill="none", stroke="#ffffff", stroke_width=8, stroke_linecap="round", opacity="0.6"),
        heart(cx + 20, base - 46, 14, fill="#ffffff", fill_opacity="0.85"),
    ]
    return out


def cupcake_stand(doc):
    cx = 1366
    low, high = WORKTOP_Y - 16, 1160
    plate = dict(fill="#fffaf0", **OL)
    out = [ellipse(cx, WORKTOP_Y + 10, 70, 9, fill=OUTLINE, fill_opacity="0.15"),
           path(d("M", cx - 40, WORKTOP_Y + 10, "Q", cx, WORKTOP_Y - 30, cx + 40, WORKTOP_Y + 10, "Z"),
                fill="#ff9fb9", **OL_THIN),
           rect(cx - 8, high, 16, low - high, fill="#ffd24d", **OL_THIN),
           ellipse(cx, low, 118, 16, **plate),
           ellipse(cx, low + 4, 118, 12, fill="none", stroke="#ff9fb9", stroke_width=4)]
    s = 0.52
    for x, flavour in ((cx - 60, "vanilla"), (cx + 60, "mint")):
        out.append(cupcake(doc, flavour, face=True, shadow=False, line_w=LW / s,
                           transform=translate(x - 128 * s, low - 232 * s, s)))
    out.append(ellipse(cx, high, 80, 12, **plate))
    s = 0.56
    out.append(cupcake(doc, "strawberry", face=True, shadow=False, line_w=LW / s,
                       transform=translate(cx - 128 * s, high - 232 * s, s)))
    return out


def canisters(doc):
    out = []
    # The last one stops short of x 1792, the tablet portrait edge.
    for cx, w, h, body, lid in ((1584, 88, 150, "#ffd3e4", "#ff7aa8"),
                                (1678, 76, 122, "#d9f6e9", "#8edb6a"),
                                (1750, 56, 92, "#fff0c2", "#ffd24d")):
        base = WORKTOP_Y + 10
        out.append(ellipse(cx, base, w / 2 + 10, 8, fill=OUTLINE, fill_opacity="0.15"))
        out.append(rect(cx - w / 2, base - h, w, h, r=18, fill=body, **OL))
        out.append(rect(cx - w / 2 - 6, base - h - 10, w + 12, 30, r=12, fill=lid, **OL))
        out.append(circle(cx, base - h - 16, 10, fill=lid, **OL_THIN))
        out.append(heart(cx, base - h / 2 + 4, min(w, h) * 0.16, fill=lid))
    return out


def plant(doc):
    x, base = 1942, WORKTOP_Y + 10
    leaves = []
    for ang, ln in ((-40, 120), (-15, 150), (12, 140), (38, 110), (-62, 86), (60, 90)):
        leaves.append(group([path(d("M", 0, 0, "C", -30, -ln * 0.4, -20, -ln * 0.9, 0, -ln,
                                    "C", 20, -ln * 0.9, 30, -ln * 0.4, 0, 0, "Z"),
                                  fill="#7ed957", **OL_THIN),
                             line(0, -8, 0, -ln * 0.8, stroke="#4aa84a", stroke_width=4)],
                            translate(x, base - 90, 1, ang)))
    pot = [path(d("M", x - 60, base - 100, "L", x + 60, base - 100, "L", x + 46, base,
                  "L", x - 46, base, "Z"), fill="#6cc9f5", **OL),
           rect(x - 68, base - 112, 136, 28, r=10, fill="#9fdcff", **OL_THIN),
           circle(x - 20, base - 50, 8, fill="#ffffff", fill_opacity="0.8"),
           circle(x + 14, base - 36, 6, fill="#ffffff", fill_opacity="0.8")]
    return leaves + pot


def flour_and_eggs(doc):
    out = []
    x, base = 340, WORKTOP_Y + 10
    out.append(ellipse(x, base, 80, 9, fill=OUTLINE, fill_opacity="0.15"))
    out.append(path(d("M", x - 58, base, "C", x - 74, base - 60, x - 60, base - 120, x - 36, base - 150,
                      "L", x + 36, base - 150, "C", x + 60, base - 120, x + 74, base - 60, x + 58, base,
                      "Z"), fill="#fff6e6", **OL))
    out.append(path(d("M", x - 40, base - 150, "Q", x - 30, base - 190, x - 10, base - 168,
                      "Q", x + 10, base - 196, x + 22, base - 166, "Q", x + 44, base - 184, x + 40, base - 150, "Z"),
                    fill="#fff6e6", **OL))
    out.append(rect(x - 46, base - 158, 92, 16, r=8, fill="#ff7aa8", **OL_THIN))
    out.append(circle(x, base - 70, 30, fill="#ffd3e4"))
    out.append(heart(x, base - 70, 14, fill="#ff7aa8"))
    # Eggs in a bowl.
    ex = 480
    for dx, dy in ((-26, -40), (20, -44), (-2, -62)):
        out.append(ellipse(ex + dx, base + dy, 22, 28, fill="#fffdf6", **OL_THIN))
    out.append(path(d("M", ex - 60, base - 40, "Q", ex - 56, base, ex, base,
                      "Q", ex + 56, base, ex + 60, base - 40, "Z"), fill="#ffd24d", **OL))
    return out


def build():
    doc = Document(SIZE, SIZE)
    layers = [
        wall(doc), bunting(doc), tiles(doc),
        window(doc), curtains(doc), shelves(doc), clock(doc), utensils(doc),
        worktop(doc), cabinets(doc), floor(doc), oven(doc),
        mixing_bowl(doc), cupcake_stand(doc), canisters(doc), plant(doc),
        flour_and_eggs(doc), fridge(doc),
    ]
    for layer in layers:
        doc.add(*layer)
    return doc
