"""The gameplay scene: the kitchen behind it, the counter, the oven, the
buttons, the success badge and the thumbnail drawer.

The kitchen reuses the home screen's window, curtains, jar shelves and clock
(tools/art/home/kitchen.py) at new places, so both screens share one house.
"""

import math

import kitchen as home
from gkit import OL, OL_THIN, WHITE, darker, heart_d, lighter, mix, sparkle, star_pts
from svgkit import OUTLINE, Document, circle, d, ellipse, group, line, path, polygon, polyline, rect, \
    rounded_polygon

# ---------------------------------------------------------------- kitchen

KW, KH = 1600, 2048

# Each theme's kitchen: the wallpaper and its stripes, the chair rail and the tile hearts, the
# counter's body, its doors (top to bottom) and the doors' inner line.
KITCHENS = {
    0: dict(wall="#ffe7d3", stripe="#ffdcc2", rail="#ffb3c7", heart="#ffc2d4",
            body="#ffb8cc", door=("#ffd3df", "#ffc0d1"), inner="#ff9fb9"),
    1: dict(wall="#f6fae6", stripe="#e9f3cf", rail="#a3d982", heart="#ffe08a",
            body="#a9dd8a", door=("#e2f5d2", "#c8ebb0"), inner="#86c866"),
    2: dict(wall="#f0e8ff", stripe="#e3d6fb", rail="#b690f0", heart="#ffc6e6",
            body="#b99aee", door=("#e6daff", "#d2c0f8"), inner="#a07ee4"),
    3: dict(wall="#eaf5ff", stripe="#d8ecfd", rail="#86c0f2", heart="#ffd98a",
            body="#8fc6f2", door=("#dbeeff", "#bedcfa"), inner="#6caee8"),
    4: dict(wall="#ecf8f2", stripe="#d9f0e5", rail="#84d3b8", heart="#ffc2d4",
            body="#93d8c0", door=("#d8f3e8", "#bbe9d7"), inner="#69c3a3"),
}
RAIL = 1180          # chair rail; tiles below, the table covers the lower 30 %
TILE = 84


def _wall(doc, c):
    out = [rect(0, 0, KW, RAIL, fill=c["wall"])]
    stripes, dots = [], []
    x = KW / 2 % 128 - 128
    while x < KW:
        stripes.append(d("M", x + 64, 0, "h", 64, "V", RAIL, "h", -64, "Z"))
        for j in range(9):
            y = 100 + j * 128 + (64 if round(x / 128) % 2 else 0)
            if y < RAIL - 40:
                dots.append(d("M", x + 32, y, "h", 0.5))
        x += 128
    out.append(path(" ".join(stripes), fill=c["stripe"]))
    # Round-capped stubs draw as dots in a few bytes each.
    out.append(path(" ".join(dots), fill="none", stroke="#fff4ea", stroke_width=14, stroke_linecap="round"))
    glow = doc.radial("wall-glow", [(0, WHITE, "0.6"), (1, WHITE, "0")])
    out.append(ellipse(KW / 2, 700, 620, 560, fill=glow))
    out.append(rect(-10, -10, KW + 20, 44, fill="#fff3e2", **OL))
    return out


def _tiles(c):
    top = RAIL + 26
    out = [rect(0, top, KW, KH - top, fill="#fff7ec")]
    grout = dict(stroke="#efdcc8", stroke_width=5)
    lines = []
    x = KW / 2 % TILE - TILE
    while x < KW:
        lines.append(d("M", x + TILE / 2, top, "L", x + TILE / 2, KH))
        x += TILE
    y = top + TILE
    while y < KH:
        lines.append(d("M", 0, y, "L", KW, y))
        y += TILE
    out.append(path(" ".join(lines), fill="none", **grout))
    for cx in (KW / 2 - 7 * TILE, KW / 2 + 7 * TILE):
        out.append(path(heart_d(cx, top + TILE / 2 + 2, 20), fill=c["heart"]))
    out.append(rect(-10, RAIL, KW + 20, 26, fill=c["rail"], **OL))
    return out


def _bunting():
    out = []
    colours = home.BUNTING
    for k, (x0, x1) in enumerate(((-80, 800), (800, 1680))):
        y0, sag = 44, 70
        pts = [(x0 + (x1 - x0) * i / 30, y0 + sag * 4 * (i / 30) * (1 - i / 30)) for i in range(31)]
        out.append(polyline(pts, stroke=OUTLINE, stroke_width=5, stroke_linecap="round"))
        for i in range(8):
            t = (i + 0.5) / 8
            x = x0 + (x1 - x0) * t
            y = y0 + sag * 4 * t * (1 - t)
            ang = math.degrees(math.atan(sag * 4 * (1 - 2 * t) / (x1 - x0)))
            flag = path("M -34 0 L 34 0 L 5 86 Q 0 96 -5 86 Z", fill=colours[(i + k * 3) % 5], **OL_THIN)
            shine = path("M -22 8 L -4 8 L -11 30 Z", fill=WHITE, fill_opacity="0.45")
            out.append(group([flag, shine], f"translate({x:.1f},{y - 2:.1f}) rotate({ang:.1f})"))
    out.append(circle(800, 44, 11, fill="#ffd24d", **OL_THIN))
    return out


def kitchen(theme=0, clock_at=(-824, 160)):
    """Portrait phones see x 327..1273: wallpaper, bunting and tiles only, so
    the character and the table stand on a calm ground. The window (left)
    and the shelves (right) sit outside that strip; the clock hangs low on the
    wall right of the middle, clear of the corner buttons at every shape and wholly behind
    the oven while it shows
    (`clock_at` moves it)."""
    c = KITCHENS[theme]
    doc = Document(KW, KH)
    doc.add(*_wall(doc, c), *_bunting(), *_tiles(c))
    doc.add(group(home.window(doc) + home.curtains(doc), "translate(-215,20)"))
    doc.add(group(home.shelves(doc), "translate(-250,60)"))
    doc.add(group(home.clock(doc), "translate(%d,%d)" % clock_at))
    return doc


# ---------------------------------------------------------------- table

TW, TH = 2800, 620
TOP_FRONT = 34       # the worktop's top surface ends, its front edge starts
TOP_H = 92           # worktop thickness as seen from the front
MODULE = 350


def table(theme=0):
    c = KITCHENS[theme]
    doc = Document(TW, TH)
    top = doc.linear("top", [(0, "#ffe6be"), (1, "#f9d29c")])
    edge = doc.linear("edge", [(0, "#f6b984"), (1, "#e89c62")])
    door = doc.linear("door", [(0, c["door"][0]), (1, c["door"][1])])
    out = [rect(-20, TOP_H - 4, TW + 40, TH, fill=c["body"], **OL),
           rect(-20, TOP_H, TW + 40, 18, fill=OUTLINE, fill_opacity="0.14")]
    x = TW / 2 - MODULE * 4
    while x < TW:
        x0, x1 = x, x + MODULE
        out.append(rect(x0 + 16, TOP_H + 24, MODULE - 32, 84, r=16, fill=door, **OL))
        out.append(rect((x0 + x1) / 2 - 40, TOP_H + 58, 80, 16, r=8, fill="#ffd24d", **OL_THIN))
        out.append(rect(x0 + 16, TOP_H + 130, MODULE - 32, TH - TOP_H - 150, r=18, fill=door, **OL))
        out.append(rect(x0 + 42, TOP_H + 156, MODULE - 84, TH - TOP_H - 202, r=12, fill="none",
                        stroke=c["inner"], stroke_width=6))
        knob_x = x1 - 52 if (x0 + x1) / 2 < TW / 2 else x0 + 52
        out.append(circle(knob_x, TOP_H + 214, 14, fill="#ffd24d", **OL_THIN))
        out.append(line(x1, TOP_H, x1, TH, stroke=OUTLINE, stroke_width=5))
        x += MODULE
    out += [rect(-20, 4, TW + 40, TOP_FRONT, fill=top, **OL),
            rect(-20, TOP_FRONT, TW + 40, TOP_H - TOP_FRONT, r=12, fill=edge, **OL),
            line(0, TOP_FRONT + 14, TW, TOP_FRONT + 14, stroke="#ffd3a6", stroke_width=6),
            line(0, 14, TW, 14, stroke=WHITE, stroke_width=4, opacity="0.6")]
    doc.add(*out)
    return doc


# ---------------------------------------------------------------- oven

OPEN = (100, 170, 900, 730)     # the interior, exactly what oven_door covers
GLOW = [(0, "#fff1a8"), (0.6, "#ffc466"), (1, "#ff9b55")]


def oven():
    doc = Document(1000, 900)
    x0, y0, x1, y1 = OPEN
    body = doc.linear("body", [(0, "#fff8ef"), (1, "#ffe9d6")])
    out = [rect(34, 34, 950, 850, r=44, fill=OUTLINE, fill_opacity="0.12"),
           rect(20, 20, 960, 840, r=44, fill=body, stroke=OUTLINE, stroke_width=8),
           rect(48, 38, 904, 110, r=30, fill="#ff9fb9", **OL)]
    for kx in (130, 250, 750, 870):
        out += [circle(kx, 93, 32, fill="#fff5ea", **OL),
                line(kx, 93, kx + 12, 70, stroke=OUTLINE, stroke_width=7, stroke_linecap="round")]
    out += [circle(500, 93, 44, fill="#ffd24d", **OL),
            circle(500, 93, 32, fill="#fffaf0", **OL_THIN)]
    for i in range(12):
        a = math.radians(i * 30)
        out.append(circle(500 + 24 * math.sin(a), 93 - 24 * math.cos(a), 3 if i % 3 else 4.5,
                          fill="#ff7aa8" if i % 3 == 0 else OUTLINE))
    out += [line(500, 93, 513, 82, stroke=OUTLINE, stroke_width=5, stroke_linecap="round"),
            line(500, 93, 497, 72, stroke=OUTLINE, stroke_width=4, stroke_linecap="round"),
            circle(500, 93, 4, fill="#ff7aa8")]
    # The interior: back wall, side walls in perspective, a heating element and a rack.
    inside = doc.radial("inside", [(0, "#9a5538"), (0.7, "#6e3731"), (1, "#4a2430")], cy="55%", r="65%")
    out.append(rect(x0, y0, x1 - x0, y1 - y0, r=24, fill=inside))
    bx0, by0, bx1, by1 = x0 + 70, y0 + 50, x1 - 70, y1 - 70
    shade = dict(fill=OUTLINE, fill_opacity="0.25")
    out += [polygon([(x0 + 10, y0 + 10), (bx0, by0), (bx0, by1), (x0 + 10, y1 - 10)], **shade),
            polygon([(x1 - 10, y0 + 10), (bx1, by0), (bx1, by1), (x1 - 10, y1 - 10)], **shade),
            polygon([(x0 + 10, y1 - 10), (bx0, by1), (bx1, by1), (x1 - 10, y1 - 10)],
                    fill="#3b1f29", fill_opacity="0.35")]
    glow = doc.radial("warm", [(0, "#ffb45a", "0.45"), (1, "#ff8a3d", "0")])
    out.append(ellipse(500, 470, 330, 220, fill=glow))
    coil = ["M", bx0 + 20, by0 + 16]
    for i in range(1, 13):
        coil += ["L", bx0 + 20 + i * (bx1 - bx0 - 40) / 12, by0 + (4 if i % 2 else 16)]
    out.append(path(d(*coil), fill="none", stroke="#ff7a4d", stroke_width=6, stroke_linejoin="round",
                    stroke_linecap="round"))
    rack = dict(stroke="#d8c2b4", stroke_width=5, stroke_linecap="round")
    out += [line(bx0, 612, bx1, 612, **rack), line(x0 + 30, 672, x1 - 30, 672, stroke="#e9d6c8",
                                                   stroke_width=7, stroke_linecap="round")]
    for i in range(9):
        t = i / 8
        out.append(line(bx0 + (bx1 - bx0) * t, 612, x0 + 30 + (x1 - x0 - 60) * t, 672, **rack))
    out.append(rect(x0, y0, x1 - x0, y1 - y0, r=24, fill="none", stroke=OUTLINE, stroke_width=8))
    # The open door, a flap folded down toward us, its inner face up.
    flap = [(x0 - 8, y1 - 4), (x1 + 8, y1 - 4), (x1 + 56, 892), (x0 - 56, 892)]
    inner = [(x0 + 50, y1 + 22), (x1 - 50, y1 + 22), (x1 - 20, 864), (x0 + 20, 864)]
    out += [path(rounded_polygon(flap, 14), fill="#ffeede", stroke=OUTLINE, stroke_width=8,
                 stroke_linejoin="round"),
            path(rounded_polygon(inner, 16), fill="#7a4a44", **OL_THIN),
            polygon([(x0 + 90, y1 + 34), (x0 + 170, y1 + 34), (x0 + 120, 852), (x0 + 50, 852)],
                    fill=WHITE, fill_opacity="0.2"),
            rect(x0 - 20, y1 - 10, x1 - x0 + 40, 16, r=8, fill="#e8c6ad", **OL_THIN)]
    doc.add(*out)
    return doc


def oven_door():
    doc = Document(800, 560)
    door = doc.linear("door", [(0, "#fff3e6"), (1, "#ffe4cf")])
    glass = doc.radial("glass", GLOW, cy="60%", r="70%")
    doc.add(rect(6, 6, 788, 548, r=36, fill=door, stroke=OUTLINE, stroke_width=8))
    for x in (200, 600):
        doc.add(rect(x - 12, 26, 24, 30, r=6, fill="#e8c6ad", **OL_THIN))
    doc.add(rect(170, 20, 460, 30, r=15, fill="#ffd24d", **OL))
    doc.add(rect(200, 26, 400, 7, r=3.5, fill=WHITE, opacity="0.7"))
    doc.add(rect(70, 90, 660, 420, r=44, fill=glass))
    doc.add(line(100, 420, 700, 420, stroke="#c9773f", stroke_width=6, stroke_linecap="round", opacity="0.6"))
    doc.add(polygon([(130, 106), (210, 106), (120, 440), (86, 440), (86, 160)], fill=WHITE, fill_opacity="0.3"))
    doc.add(polygon([(240, 106), (270, 106), (180, 440), (150, 440)], fill=WHITE, fill_opacity="0.2"))
    doc.add(rect(70, 90, 660, 420, r=44, fill="none", stroke=OUTLINE, stroke_width=8))
    doc.add(rect(90, 110, 620, 380, r=30, fill="none", stroke=WHITE, stroke_width=4, opacity="0.35"))
    return doc


def oven_glow():
    doc = Document(700, 420)
    glow = doc.radial("glow", [(0, "#fff6b0", "0.95"), (0.45, "#ffc85a", "0.7"), (0.75, "#ff9a3d", "0.35"),
                               (1, "#ff8a3d", "0")])
    doc.add(ellipse(350, 210, 348, 208, fill=glow))
    return doc


# ---------------------------------------------------------------- buttons

BUTTONS = {  # kind: (body, depth)
    "play": ("#6fd35a", "#3f9e3a"),
    "next": ("#ffb43f", "#e07a1c"),
    "home": ("#5cc3f5", "#2f86c7"),
    "snapshot": ("#ff7fae", "#d9487f"),
    "more": ("#ffd23f", "#e09a1c"),
}


def button(kind, pressed):
    size = 170 if kind == "home" else 240
    doc = Document(size, size)
    body, depth = BUTTONS[kind]
    if pressed:
        body, depth = darker(body, 0.1), darker(depth, 0.1)
    lw = 6 if size < 200 else 8
    sink = round(size * 0.04)            # the rim under the body
    drop = 0 if not pressed else sink * 0.6
    r = (size - 2 * lw - sink) / 2
    cx, cy = size / 2, lw + r + drop
    fill = doc.radial("body", [(0, lighter(body, 0.3)), (0.7, body), (1, darker(body, 0.05))],
                      cx="40%", cy="30%", r="75%")
    doc.add(circle(cx, cy + (sink - drop), r, fill=depth, stroke=OUTLINE, stroke_width=lw))
    doc.add(circle(cx, cy, r, fill=fill, stroke=OUTLINE, stroke_width=lw))
    if pressed:
        doc.add(path(d("M", cx - r * 0.8, cy - r * 0.45, "A", r * 0.92, r * 0.92, 0, 0, 1, cx + r * 0.8, cy - r * 0.45),
                     fill="none", stroke=OUTLINE, stroke_width=lw, opacity="0.18", stroke_linecap="round"))
    else:
        doc.add(ellipse(0, 0, r * 0.42, r * 0.2, fill=WHITE, fill_opacity="0.5",
                        transform=f"translate({cx - r * 0.3:.1f},{cy - r * 0.55:.1f}) rotate(-28)"))
    doc.add(*ICONS[kind](cx, cy, r, depth, lw))
    return doc


def _glyph(shape_d, cx, cy, r, depth, lw):
    return [path(shape_d, fill=depth, fill_opacity="0.55", transform=f"translate(0,{r * 0.06:.1f})"),
            path(shape_d, fill=WHITE, stroke=OUTLINE, stroke_width=lw, stroke_linejoin="round")]


def _play(cx, cy, r, depth, lw):
    s = r * 0.46
    pts = [(cx - s * 0.62, cy - s), (cx + s * 1.0, cy), (cx - s * 0.62, cy + s)]
    return _glyph(rounded_polygon(pts, s * 0.22), cx, cy, r, depth, lw)


def _next(cx, cy, r, depth, lw):
    s = r * 0.36
    out = []
    for dx in (-s * 0.62, s * 0.5):
        x = cx + dx
        pts = [(x - s * 0.55, cy - s), (x - s * 0.05, cy - s), (x + s * 0.75, cy), (x - s * 0.05, cy + s),
               (x - s * 0.55, cy + s), (x + s * 0.2, cy)]
        out += _glyph(rounded_polygon(pts, s * 0.12), cx, cy, r, depth, lw)
    return out


def _home(cx, cy, r, depth, lw):
    s = r * 0.5
    house = [(cx, cy - s * 1.0), (cx + s * 0.98, cy - s * 0.08), (cx + s * 0.7, cy - s * 0.08),
             (cx + s * 0.7, cy + s * 0.86), (cx - s * 0.7, cy + s * 0.86), (cx - s * 0.7, cy - s * 0.08),
             (cx - s * 0.98, cy - s * 0.08)]
    out = _glyph(rounded_polygon(house, s * 0.14), cx, cy, r, depth, lw)
    out.append(rect(cx - s * 0.22, cy + s * 0.3, s * 0.44, s * 0.56, r=s * 0.12, fill="#ff86ad",
                    stroke=OUTLINE, stroke_width=lw * 0.7))
    out.append(path(heart_d(cx, cy - s * 0.12, s * 0.16), fill="#ff86ad"))
    return out


def _snapshot(cx, cy, r, depth, lw):
    """A chubby camera: body, the hump of the viewfinder, a big lens and a flash dot."""
    s = r * 0.5
    body = [(cx - s * 1.05, cy - s * 0.5), (cx - s * 0.42, cy - s * 0.5), (cx - s * 0.26, cy - s * 0.8),
            (cx + s * 0.26, cy - s * 0.8), (cx + s * 0.42, cy - s * 0.5), (cx + s * 1.05, cy - s * 0.5),
            (cx + s * 1.05, cy + s * 0.78), (cx - s * 1.05, cy + s * 0.78)]
    out = _glyph(rounded_polygon(body, s * 0.2), cx, cy, r, depth, lw)
    ly = cy + s * 0.12
    out.append(circle(cx, ly, s * 0.5, fill="#8fd3ff", stroke=OUTLINE, stroke_width=lw))
    out.append(circle(cx, ly, s * 0.24, fill="#3f6fb0"))
    out.append(circle(cx - s * 0.16, ly - s * 0.16, s * 0.1, fill=WHITE))
    out.append(circle(cx + s * 0.74, cy - s * 0.24, s * 0.1, fill="#ffd24d", stroke=OUTLINE, stroke_width=lw * 0.5))
    return out


def _more(cx, cy, r, depth, lw):
    """More games: four small game tiles, two by two, each its own colour."""
    s = r * 0.38
    gap = s * 0.24
    out = []
    for (dx, dy), fill in zip(((-1, -1), (1, -1), (-1, 1), (1, 1)), ("#ff7fae", "#5cc3f5", "#6fd35a", "#c59cff")):
        x = cx + dx * (s + gap) / 2 - s / 2
        y = cy + dy * (s + gap) / 2 - s / 2
        out.append(rect(x, y + s * 0.12, s, s, r=s * 0.3, fill=depth, fill_opacity="0.55"))
        out.append(rect(x, y, s, s, r=s * 0.3, fill=fill, stroke=OUTLINE, stroke_width=lw * 0.8))
        out.append(circle(x + s * 0.32, y + s * 0.3, s * 0.1, fill=WHITE, opacity="0.8"))
    return out


ICONS = {"play": _play, "next": _next, "home": _home, "snapshot": _snapshot, "more": _more}


def white_flash():
    """The camera flash: plain white, stretched over the whole screen."""
    doc = Document(16, 16)
    doc.add(rect(0, 0, 16, 16, fill=WHITE))
    return doc


# ---------------------------------------------------------------- success badge

def v_icon():
    doc = Document(320, 320)
    cx, cy = 160, 164
    gold = doc.linear("gold", [(0, "#ffe98a"), (0.5, "#ffc93a"), (1, "#f0a01a")])
    doc.add(circle(cx + 6, cy + 10, 128, fill=OUTLINE, fill_opacity="0.15"))
    doc.add(circle(cx, cy, 128, fill=gold, stroke=OUTLINE, stroke_width=8))
    for i in range(24):
        a = math.radians(i * 15)
        doc.add(circle(cx + 116 * math.cos(a), cy + 116 * math.sin(a), 3.5, fill="#fff3c2"))
    doc.add(circle(cx, cy, 102, fill=WHITE, stroke=OUTLINE, stroke_width=6))
    doc.add(circle(cx, cy + 6, 88, fill="#eefbe8"))
    doc.add(path(d("M", cx - 92, cy - 40, "A", 100, 100, 0, 0, 1, cx - 30, cy - 95), fill="none",
                 stroke=WHITE, stroke_width=8, stroke_linecap="round", opacity="0.8"))
    tick = [(cx - 52, cy + 4), (cx - 14, cy + 42), (cx + 58, cy - 42)]
    common = dict(stroke_linecap="round", stroke_linejoin="round")
    doc.add(polyline([(x, y + 8) for x, y in tick], stroke="#2f8a36", stroke_width=44, opacity="0.35", **common))
    doc.add(polyline(tick, stroke=OUTLINE, stroke_width=46, **common))
    doc.add(polyline(tick, stroke="#5cc84a", stroke_width=32, **common))
    doc.add(polyline([(cx - 48, cy - 2), (cx - 16, cy + 30)], stroke="#a4ec8a", stroke_width=8, **common))
    for x, y, r in ((40, 56, 22), (284, 48, 16), (292, 262, 20), (30, 266, 13), (160, 16, 11)):
        doc.add(path(rounded_polygon(star_pts(x, y, r, r * 0.32, n=4), 2), fill="#ffd24d",
                     stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
    return doc


# ---------------------------------------------------------------- drawer and thumbnail slot

def drawer():
    """A tray seen from above the front. Across x 80..1120 every band is the
    same at every x, so nine-slicing can widen it without distortion."""
    doc = Document(1200, 320)
    wood = doc.linear("wood", [(0, "#f9c994"), (1, "#eba46a")])
    lip = doc.linear("lip", [(0, "#ffc994"), (0.5, "#f5b57f"), (1, "#e39a5f")])
    doc.add(rect(14, 20, 1178, 296, r=46, fill=OUTLINE, fill_opacity="0.15"))
    doc.add(rect(8, 8, 1184, 296, r=46, fill=wood, stroke=OUTLINE, stroke_width=8))
    doc.add(rect(42, 38, 1116, 196, r=28, fill="#fff1dd", **OL_THIN))
    doc.add(rect(60, 42, 1080, 22, r=11, fill="#eed2b4"))
    doc.add(line(70, 200, 1130, 200, stroke="#f6e2c8", stroke_width=6, stroke_linecap="round"))
    doc.add(rect(8, 224, 1184, 80, r=40, fill=lip, stroke=OUTLINE, stroke_width=8))
    doc.add(line(60, 244, 1140, 244, stroke=WHITE, stroke_width=6, stroke_linecap="round", opacity="0.6"))
    doc.add(line(60, 282, 1140, 282, stroke="#d48a52", stroke_width=5, stroke_linecap="round", opacity="0.6"))
    return doc


def thumb_bg():
    doc = Document(230, 270)
    doc.add(rect(10, 14, 212, 250, r=36, fill="#c9a07a", fill_opacity="0.25"))
    doc.add(rect(8, 8, 214, 250, r=36, fill="#fffaf3", stroke="#ecd3b8", stroke_width=5))
    doc.add(rect(20, 20, 190, 226, r=26, fill="none", stroke=mix("#ecd3b8", WHITE, 0.5), stroke_width=4))
    return doc
