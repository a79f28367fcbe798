#!/usr/bin/python3
"""Writes the shared user-interface art under assets/MeboCore/Art/UI/.

Run from anywhere:  /usr/bin/python3 tools/art/ui/generate.py

Every picture comes from the same few helpers below, so buttons, cards and
icons share one outline weight, one highlight and one palette. The drawing
kit and the rasteriser check are borrowed from tools/art/home/.

Sections: palette and colour helpers, buttons, icons, panels, parental gate,
parents' menu, rate-us window, output.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "home"))
sys.dont_write_bytecode = True

import checksvg  # noqa: E402
import cupcake  # noqa: E402
from svgkit import (OUTLINE, Document, circle, d, ellipse, group, line, path,  # noqa: E402
                    polygon, polyline, rect, rounded_polygon)

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "MeboCore", "Art", "UI")

LINE = 8          # outline of big pieces
ICON_LINE = 6     # outline of glyphs
WHITE = "#ffffff"

# ---------------------------------------------------------------- palette


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Blends colour a toward colour b by t (0..1)."""
    ca, cb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


def lighter(c, t=0.18):
    return mix(c, WHITE, t)


def darker(c, t=0.14):
    return mix(c, "#1b1026", t)


# Each button colour: body (middle of its gradient) and depth (the rim under it).
GREEN = ("#6fd35a", "#3f9e3a")
PINK = ("#ff7fae", "#d9487f")
BLUE = ("#5cc3f5", "#2f86c7")
YELLOW = ("#ffd23f", "#e09a1c")
CREAM = ("#fff4de", "#e3c595")
TEAL = ("#3fcfc0", "#21918f")
DISABLED = ("#cbc3d6", "#a197b2")
DISABLED_OUTLINE = "#6f6280"
GOLD = ("#ffe270", "#ffb41f")

LOOKS = ("normal", "highlighted", "pressed", "disabled")


def look_colours(colours, look):
    """(top, bottom, depth, outline) of a button body in one look."""
    body, depth = colours
    outline = OUTLINE
    if look == "highlighted":
        body, depth = lighter(body, 0.22), lighter(depth, 0.15)
    elif look == "pressed":
        body, depth = darker(body, 0.12), darker(depth, 0.12)
    elif look == "disabled":
        body, depth = DISABLED
        outline = DISABLED_OUTLINE
    return lighter(body, 0.25), body, depth, outline


def outlined_stroke(points, colour, width, outline=OUTLINE, rim=ICON_LINE):
    """A round-capped coloured line with a dark rim: a wide dark pass under a
    narrower coloured one."""
    common = dict(stroke_linecap="round", stroke_linejoin="round")
    return [polyline(points, stroke=outline, stroke_width=width + 2 * rim, **common),
            polyline(points, stroke=colour, stroke_width=width, **common)]


def star_points(cx, cy, r_out, r_in, rot=0.0):
    pts = []
    for i in range(10):
        a = math.radians(-90 + rot + i * 36)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(doc, cx, cy, r, rot=0.0, line_w=ICON_LINE, gid="gold"):
    fill = doc.linear(gid, [(0, GOLD[0]), (1, GOLD[1])])
    shape = rounded_polygon(star_points(cx, cy, r, r * 0.5, rot), r * 0.12)
    gloss = ellipse(0, 0, r * 0.22, r * 0.11, fill=WHITE, fill_opacity="0.65",
                    transform=f"translate({cx - r * 0.22:.1f},{cy - r * 0.2:.1f}) rotate(-30)")
    return [path(shape, fill=fill, stroke=OUTLINE, stroke_width=line_w, stroke_linejoin="round"),
            gloss]


def heart_path(cx, cy, s):
    """A heart about 2 s wide, its centre near (cx, cy)."""
    return d("M", cx, cy + s * 0.95,
             "C", cx - s * 0.35, cy + s * 0.65, cx - s * 1.05, cy + s * 0.2, cx - s, cy - s * 0.3,
             "C", cx - s * 0.95, cy - s * 0.85, cx - s * 0.25, cy - s * 1.0, cx, cy - s * 0.45,
             "C", cx + s * 0.25, cy - s * 1.0, cx + s * 0.95, cy - s * 0.85, cx + s, cy - s * 0.3,
             "C", cx + s * 1.05, cy + s * 0.2, cx + s * 0.35, cy + s * 0.65, cx, cy + s * 0.95, "Z")


# ---------------------------------------------------------------- buttons

DEPTH = {"normal": 12, "highlighted": 12, "pressed": 6, "disabled": 10}
SHIFT = {"normal": 0, "highlighted": 0, "pressed": 4, "disabled": 0}


def rounded_box_button(w, h, radius, colours, look, margin=LINE):
    """A rounded box button that fills a w x h canvas. Returns the document and
    the body's box (x, y, bw, bh) so callers can draw on top of it."""
    doc = Document(w, h)
    top, body, depth, ol = look_colours(colours, look)
    fill = doc.linear("body", [(0, top), (0.55, body), (1, body)])
    x, bw = margin, w - 2 * margin
    bh = h - 2 * margin - DEPTH["normal"]
    y = margin + SHIFT[look]
    r = min(radius, bh / 2)
    doc.add(rect(x, y + DEPTH[look], bw, bh, r, fill=depth, stroke=ol, stroke_width=LINE))
    doc.add(rect(x, y, bw, bh, r, fill=fill, stroke=ol, stroke_width=LINE))
    # Gloss: a soft band across the top; uniform across the middle for nine-slicing.
    inset = max(r * 0.55, 14)
    doc.add(rect(x + inset, y + 10, bw - 2 * inset, bh * 0.24, bh * 0.12,
                 fill=WHITE, fill_opacity="0.45" if look != "disabled" else "0.3"))
    return doc, (x, y, bw, bh)


def pill_button(colours, look):
    doc, _ = rounded_box_button(480, 160, 80, colours, look)
    return doc


def round_button(size, colours, look, content=None):
    doc = Document(size, size)
    top, body, depth, ol = look_colours(colours, look)
    fill = doc.radial("body", [(0, top), (0.7, body), (1, body)], cx="40%", cy="30%", r="75%")
    lw = LINE if size > 200 else ICON_LINE
    r = (size - 2 * LINE - DEPTH["normal"]) / 2
    cx, cy = size / 2, LINE + r + SHIFT[look]
    doc.add(circle(cx, cy + DEPTH[look], r, fill=depth, stroke=ol, stroke_width=lw))
    doc.add(circle(cx, cy, r, fill=fill, stroke=ol, stroke_width=lw))
    doc.add(ellipse(0, 0, r * 0.42, r * 0.2, fill=WHITE,
                    fill_opacity="0.5" if look != "disabled" else "0.3",
                    transform=f"translate({cx - r * 0.3:.1f},{cy - r * 0.52:.1f}) rotate(-28)"))
    if content:
        doc.add(*content(doc, cx, cy, r, look))
    return doc


def play_triangle(doc, cx, cy, r, look):
    s = r * 0.46
    pts = [(cx - s * 0.7, cy - s), (cx + s * 1.0, cy), (cx - s * 0.7, cy + s)]
    pts = [(x + s * 0.08, y) for x, y in pts]
    shade = look_colours(GREEN, look)[2]
    ol = DISABLED_OUTLINE if look == "disabled" else OUTLINE
    tri = "#f3f0f6" if look == "disabled" else WHITE
    return [path(rounded_polygon([(x, y + 8) for x, y in pts], s * 0.22), fill=shade,
                 fill_opacity="0.6"),
            path(rounded_polygon(pts, s * 0.22), fill=tri, stroke=ol, stroke_width=LINE,
                 stroke_linejoin="round")]


# ---------------------------------------------------------------- icons
# Icons are 128 x 128, drawn to sit centred on button_round_small's face.

ICON = 128
C = ICON / 2


def icon_parents():
    doc = Document(ICON, ICON)
    body = doc.linear("lock", [(0, "#ffe27a"), (1, "#f5a91e")])
    doc.add(path(d("M", 40, 62, "L", 40, 44, "C", 40, 16, 88, 16, 88, 44, "L", 88, 62),
                 fill="none", stroke=OUTLINE, stroke_width=24, stroke_linecap="round"))
    doc.add(path(d("M", 40, 62, "L", 40, 44, "C", 40, 16, 88, 16, 88, 44, "L", 88, 62),
                 fill="none", stroke="#b9b3c9", stroke_width=12, stroke_linecap="round"))
    doc.add(rect(22, 56, 84, 62, 16, fill=body, stroke=OUTLINE, stroke_width=ICON_LINE))
    doc.add(rect(32, 62, 64, 10, 5, fill=WHITE, fill_opacity="0.5"))
    doc.add(circle(C, 82, 9, fill=OUTLINE))
    doc.add(rect(C - 4, 84, 8, 20, 4, fill=OUTLINE))
    return doc


def icon_star():
    doc = Document(ICON, ICON)
    doc.add(*star(doc, C, 68, 56))
    return doc


def icon_close():
    doc = Document(ICON, ICON)
    a, b = 34, 94
    doc.add(*outlined_stroke([(a, a), (b, b)], "#ff6b8a", 20))
    doc.add(*outlined_stroke([(b, a), (a, b)], "#ff6b8a", 20))
    # Redraw the coloured pass of the first bar so the crossing has no dark seam.
    doc.add(polyline([(a, a), (b, b)], stroke="#ff6b8a", stroke_width=20,
                         stroke_linecap="round"))
    return doc


def icon_back():
    doc = Document(ICON, ICON)
    fill = doc.linear("arrow", [(0, "#b08cff"), (1, "#7e5ee0")])
    pts = [(18, 64), (62, 22), (62, 46), (108, 46), (108, 82), (62, 82), (62, 106)]
    doc.add(path(rounded_polygon(pts, 10), fill=fill, stroke=OUTLINE, stroke_width=ICON_LINE,
                 stroke_linejoin="round"))
    doc.add(rect(66, 52, 36, 8, 4, fill=WHITE, fill_opacity="0.5"))
    return doc


def icon_down():
    """The back arrow turned to point down: the parents' menu shows it while rows lie below."""
    doc = Document(ICON, ICON)
    fill = doc.linear("arrow", [(0, "#b08cff"), (1, "#7e5ee0")])
    pts = [(64, 110), (106, 66), (82, 66), (82, 20), (46, 20), (46, 66), (22, 66)]
    doc.add(path(rounded_polygon(pts, 10), fill=fill, stroke=OUTLINE, stroke_width=ICON_LINE,
                 stroke_linejoin="round"))
    doc.add(rect(52, 26, 8, 36, 4, fill=WHITE, fill_opacity="0.5"))
    return doc


def icon_globe():
    doc = Document(ICON, ICON)
    sea = doc.radial("sea", [(0, "#8fdcff"), (1, "#3aa6e6")], cx="40%", cy="35%", r="70%")
    r = 50
    doc.add(circle(C, C, r, fill=sea))
    land = dict(fill="#7bd65e")
    doc.add(path(d("M", 30, 40, "C", 40, 26, 62, 24, 66, 36, "C", 70, 48, 52, 50, 50, 62,
                   "C", 48, 74, 34, 72, 28, 62, "C", 22, 54, 24, 48, 30, 40, "Z"), **land))
    doc.add(path(d("M", 76, 62, "C", 88, 56, 104, 64, 102, 78, "C", 100, 92, 86, 104, 78, 98,
                   "C", 70, 92, 66, 68, 76, 62, "Z"), **land))
    grid = dict(fill="none", stroke=OUTLINE, stroke_width=4)
    doc.add(ellipse(C, C, 20, r, **grid))
    doc.add(line(C, C - r, C, C + r, **grid))
    doc.add(line(C - r, C, C + r, C, **grid))
    doc.add(path(d("M", 22, 40, "Q", C, 50, 106, 40), **grid))
    doc.add(path(d("M", 22, 88, "Q", C, 78, 106, 88), **grid))
    doc.add(circle(C, C, r, fill="none", stroke=OUTLINE, stroke_width=ICON_LINE))
    doc.add(ellipse(0, 0, 12, 6, fill=WHITE, fill_opacity="0.6",
                    transform="translate(44,30) rotate(-30)"))
    return doc


def icon_games():
    doc = Document(ICON, ICON)
    tiles = (("#ff7fae", 18, 18), ("#ffd23f", 68, 18), ("#5cc3f5", 18, 68), ("#6fd35a", 68, 68))
    for colour, x, y in tiles:
        doc.add(rect(x, y, 42, 42, 12, fill=colour, stroke=OUTLINE, stroke_width=ICON_LINE))
        doc.add(rect(x + 8, y + 7, 20, 7, 3.5, fill=WHITE, fill_opacity="0.55"))
    return doc


def icon_check():
    doc = Document(ICON, ICON)
    doc.add(*outlined_stroke([(26, 66), (52, 92), (102, 36)], "#5fd35a", 22))
    return doc


def icon_privacy():
    doc = Document(ICON, ICON)
    fill = doc.linear("shield", [(0, "#7fd8ff"), (1, "#3a8fe0")])
    shield = d("M", C, 12, "C", 80, 22, 94, 24, 106, 24, "C", 108, 70, 96, 100, C, 118,
               "C", 32, 100, 20, 70, 22, 24, "C", 34, 24, 48, 22, C, 12, "Z")
    doc.add(path(shield, fill=fill, stroke=OUTLINE, stroke_width=ICON_LINE,
                 stroke_linejoin="round"))
    doc.add(path(d("M", C, 24, "C", 76, 32, 86, 34, 94, 34, "C", 94, 60, 88, 84, C, 102, "Z"),
                 fill=WHITE, fill_opacity="0.3"))
    doc.add(*outlined_stroke([(46, 64), (58, 76), (82, 50)], WHITE, 10, rim=4))
    return doc


def icon_terms():
    doc = Document(ICON, ICON)
    doc.add(path(rounded_polygon([(28, 14), (80, 14), (102, 36), (102, 114), (28, 114)], 10),
                 fill="#fffaf0", stroke=OUTLINE, stroke_width=ICON_LINE, stroke_linejoin="round"))
    doc.add(path(rounded_polygon([(80, 14), (80, 36), (102, 36)], 4), fill="#e8d8bf",
                 stroke=OUTLINE, stroke_width=ICON_LINE - 1, stroke_linejoin="round"))
    for i, (y, w) in enumerate(((48, 50), (64, 54), (80, 54), (96, 34))):
        doc.add(line(40, y, 40 + w, y, stroke="#b39ddb" if i else "#ff7fae", stroke_width=7,
                     stroke_linecap="round"))
    return doc


def icon_about():
    doc = Document(ICON, ICON)
    fill = doc.radial("info", [(0, "#a6f0d8"), (1, "#3fcfa8")], cx="40%", cy="35%", r="70%")
    doc.add(circle(C, C, 50, fill=fill, stroke=OUTLINE, stroke_width=ICON_LINE))
    doc.add(ellipse(0, 0, 12, 6, fill=WHITE, fill_opacity="0.6",
                    transform="translate(44,32) rotate(-30)"))
    doc.add(circle(C, 38, 8, fill=OUTLINE))
    doc.add(rect(C - 7, 52, 14, 42, 7, fill=OUTLINE))
    return doc


# ---------------------------------------------------------------- panels

PANEL_CREAM = ("#fffaf0", "#fff0d6")


def card(doc, x, y, w, h, r, top, bottom, gid, shadow=12, inner=None):
    fill = doc.linear(gid, [(0, top), (1, bottom)])
    out = [rect(x, y + shadow, w, h, r, fill=OUTLINE, fill_opacity="0.18"),
           rect(x, y, w, h, r, fill=fill, stroke=OUTLINE, stroke_width=LINE)]
    if inner:
        i = 18
        out.append(rect(x + i, y + i, w - 2 * i, h - 2 * i, r - i, fill="none", stroke=inner,
                        stroke_width=5))
    return out


def panel_window():
    doc = Document(640, 640)
    doc.add(*card(doc, 8, 8, 624, 608, 64, *PANEL_CREAM, "card", inner="#f2dcb8"))
    return doc


def panel_header_ribbon():
    doc = Document(560, 140)
    tail = "#e55a90"
    fold = "#b83a6d"
    # Tails with a V notch, behind the band.
    left = [(8, 44), (92, 44), (92, 124), (8, 124), (34, 84)]
    right = [(560 - x, y) for x, y in left]
    for pts in (left, right):
        doc.add(path(rounded_polygon(pts, 6), fill=tail, stroke=OUTLINE, stroke_width=LINE,
                     stroke_linejoin="round"))
    doc.add(polygon([(70, 104), (92, 124), (92, 104)], fill=fold, stroke=OUTLINE,
                    stroke_width=LINE - 2, stroke_linejoin="round"))
    doc.add(polygon([(490, 104), (468, 124), (468, 104)], fill=fold, stroke=OUTLINE,
                    stroke_width=LINE - 2, stroke_linejoin="round"))
    fill = doc.linear("band", [(0, "#ffa8c9"), (0.6, PINK[0]), (1, PINK[0])])
    doc.add(rect(62, 12, 436, 94, 22, fill=fill, stroke=OUTLINE, stroke_width=LINE))
    doc.add(rect(86, 22, 388, 16, 8, fill=WHITE, fill_opacity="0.45"))
    doc.add(line(80, 92, 480, 92, stroke=PINK[1], stroke_width=5, stroke_linecap="round",
                 opacity="0.5"))
    return doc


def panel_notification():
    doc = Document(560, 200)
    fill = doc.linear("toast", [(0, WHITE), (1, "#fff3dc")])
    body = d("M", 40, 8, "L", 520, 8, "Q", 552, 8, 552, 40, "L", 552, 128, "Q", 552, 160, 520, 160,
             "L", 150, 160, "L", 96, 190, "L", 106, 160, "L", 40, 160, "Q", 8, 160, 8, 128,
             "L", 8, 40, "Q", 8, 8, 40, 8, "Z")
    doc.add(path(body, fill=OUTLINE, fill_opacity="0.18", transform="translate(0,6)"))
    doc.add(path(body, fill=fill, stroke=OUTLINE, stroke_width=LINE, stroke_linejoin="round"))
    doc.add(rect(30, 22, 500, 12, 6, fill=WHITE, fill_opacity="0.9"))
    doc.add(rect(24, 48, 10, 84, 5, fill="#ffb0cc"))
    return doc


def overlay_dim():
    doc = Document(16, 16)
    doc.add(rect(0, 0, 16, 16, fill="#1b1026", fill_opacity="0.6"))
    return doc


# ---------------------------------------------------------------- parental gate


def gate_panel():
    doc = Document(720, 900)
    doc.add(*card(doc, 8, 70, 704, 808, 64, "#f7f4fb", "#e9e3f2", "gate", inner="#d6cce6"))
    # A quiet band under the padlock where the question goes.
    doc.add(rect(8 + 40, 190, 624, 10, 5, fill="#d6cce6"))
    # Padlock badge overlapping the top edge.
    badge = doc.radial("badge", [(0, "#8d7fb8"), (1, "#5b4d87")], cx="40%", cy="35%", r="70%")
    doc.add(circle(360, 84, 74, fill=OUTLINE, fill_opacity="0.18", transform="translate(0,8)"))
    doc.add(circle(360, 84, 74, fill=badge, stroke=OUTLINE, stroke_width=LINE))
    lock = icon_parents()
    doc.defs.extend(lock.defs)
    doc.add(group(lock.body, transform="translate(360,86) scale(0.85) translate(-64,-66)"))
    return doc


def gate_answer(look):
    doc, _ = rounded_box_button(220, 180, 40, TEAL, look)
    return doc


def gate_badge(colour, glyph):
    doc = Document(160, 160)
    fill = doc.radial("badge", [(0, lighter(colour, 0.35)), (1, colour)], cx="40%", cy="35%",
                      r="70%")
    doc.add(circle(80, 86, 68, fill=OUTLINE, fill_opacity="0.18"))
    doc.add(circle(80, 78, 68, fill=fill, stroke=OUTLINE, stroke_width=LINE))
    doc.add(ellipse(0, 0, 22, 10, fill=WHITE, fill_opacity="0.5",
                    transform="translate(54,42) rotate(-30)"))
    doc.add(*glyph)
    return doc


def gate_wrong():
    a, b = 54, 104
    bars = (outlined_stroke([(a, a - 2), (b, b - 2)], WHITE, 16)
            + outlined_stroke([(b, a - 2), (a, b - 2)], WHITE, 16)
            + [polyline([(a, a - 2), (b, b - 2)], stroke=WHITE, stroke_width=16,
                            stroke_linecap="round")])
    return gate_badge("#ff6b6b", bars)


def gate_right():
    return gate_badge("#4fc84a", outlined_stroke([(48, 80), (70, 102), (112, 56)], WHITE, 18))


# ---------------------------------------------------------------- parents' menu


def parents_menu_item():
    doc = Document(760, 150)
    doc.add(*card(doc, 8, 8, 744, 124, 36, WHITE, "#fff2dc", "row", shadow=10))
    doc.add(rect(40, 18, 680, 10, 5, fill=WHITE, fill_opacity="0.9"))
    # Icon well on the left, chevron on the right; both inside the fixed borders.
    doc.add(circle(78, 70, 44, fill="#ffe3ee", stroke="#f2bfd3", stroke_width=5))
    doc.add(*outlined_stroke([(702, 48), (724, 70), (702, 92)], "#b39ddb", 10, rim=4))
    return doc


# ---------------------------------------------------------------- rate-us window


def rateus_stars():
    doc = Document(600, 160)
    xs = (66, 183, 300, 417, 534)
    for i, x in enumerate(xs):
        t = (i - 2) / 2
        y = 66 + 30 * t * t
        r = 60 if i == 2 else 52 - 4 * abs(t)
        doc.add(ellipse(x, y + r * 0.9, r * 0.6, 7, fill=OUTLINE, fill_opacity="0.15"))
        doc.add(*star(doc, x, y, r, rot=-12 * t, gid="gold"))
    return doc


def rateus_heart_cupcake():
    doc = Document(320, 320)
    doc.add(ellipse(160, 304, 110, 12, fill=OUTLINE, fill_opacity="0.15"))
    doc.add(cupcake.cupcake(doc, "vanilla", shadow=False, transform="translate(32,8)"))
    # Little arms from the wrapper's sides to the heart.
    arm = dict(fill="none", stroke=OUTLINE, stroke_width=14, stroke_linecap="round")
    doc.add(path(d("M", 116, 200, "Q", 96, 240, 122, 262), **arm))
    doc.add(path(d("M", 204, 200, "Q", 224, 240, 198, 262), **arm))
    hfill = doc.radial("heart", [(0, "#ff8fa8"), (1, "#f0346a")], cx="38%", cy="30%", r="75%")
    doc.add(path(heart_path(160, 258, 46), fill=hfill, stroke=OUTLINE, stroke_width=LINE,
                 stroke_linejoin="round"))
    doc.add(ellipse(0, 0, 12, 7, fill=WHITE, fill_opacity="0.7",
                    transform="translate(136,238) rotate(-35)"))
    # Hands on the heart's sides.
    for hx in (122, 198):
        doc.add(circle(hx, 262, 11, fill="#fff4de", stroke=OUTLINE, stroke_width=6))
    return doc


# ---------------------------------------------------------------- language picker


CUBE_W, CUBE_H = 360, 340


def flag_cube():
    """The tile behind a flag and its language's name: a chunky cream block with a
    darker side under it, like a toy cube seen from the front."""
    doc = Document(CUBE_W, CUBE_H)
    face = doc.linear("face", [(0, WHITE), (0.6, "#fff6e6"), (1, "#ffeccc")])
    x, y, w, h, r = LINE, LINE, CUBE_W - 2 * LINE, CUBE_H - 2 * LINE - 22, 44
    doc.add(rect(x, y + 22, w, h, r, fill="#e8c99a", stroke=OUTLINE, stroke_width=LINE))
    doc.add(rect(x, y, w, h, r, fill=face, stroke=OUTLINE, stroke_width=LINE))
    doc.add(rect(x + 34, y + 12, w - 68, 12, 6, fill=WHITE, fill_opacity="0.9"))
    return doc


def flag_cube_selected():
    """The mark of the current choice: a thick green ring hugging the cube's face and
    a tick badge on its top right corner."""
    doc = Document(CUBE_W, CUBE_H)
    x, y, w, h, r = LINE, LINE, CUBE_W - 2 * LINE, CUBE_H - 2 * LINE - 22, 44
    doc.add(rect(x + 2, y + 2, w - 4, h - 4, r - 2, fill="none", stroke="#3f9e3a", stroke_width=22))
    doc.add(rect(x + 2, y + 2, w - 4, h - 4, r - 2, fill="none", stroke="#7be060", stroke_width=12))
    bx, by, br = CUBE_W - 52, 50, 40
    badge = doc.radial("tick", [(0, "#9af07c"), (1, "#3fb83a")], cx="40%", cy="35%", r="70%")
    doc.add(circle(bx, by, br, fill=badge, stroke=OUTLINE, stroke_width=ICON_LINE))
    doc.add(*outlined_stroke([(bx - 18, by + 1), (bx - 5, by + 14), (bx + 19, by - 12)], WHITE, 11, rim=4))
    return doc


def icon_soon():
    """Coming soon: a sand glass on a lilac badge."""
    doc = Document(ICON, ICON)
    badge = doc.radial("soon", [(0, "#d9c8ff"), (1, "#9b7fe6")], cx="40%", cy="35%", r="70%")
    doc.add(circle(C, C, 54, fill=badge, stroke=OUTLINE, stroke_width=ICON_LINE))
    glass = [(40, 30), (88, 30), (88, 36), (68, 62), (68, 66), (88, 92), (88, 98), (40, 98),
             (40, 92), (60, 66), (60, 62), (40, 36)]
    doc.add(path(rounded_polygon(glass, 4), fill="#fffaf0", stroke=OUTLINE, stroke_width=5,
                 stroke_linejoin="round"))
    doc.add(polygon([(50, 40), (78, 40), (64, 58)], fill="#ffc94a"))
    doc.add(polygon([(64, 74), (80, 92), (48, 92)], fill="#ffc94a"))
    doc.add(rect(34, 24, 60, 10, 5, fill="#b07a4a", stroke=OUTLINE, stroke_width=5))
    doc.add(rect(34, 94, 60, 10, 5, fill="#b07a4a", stroke=OUTLINE, stroke_width=5))
    return doc


# ---------------------------------------------------------------- leaving the kitchen
# The question before a cupcake is left: the cupcake, an arrow to a little house, and a big
# tick (leave) and cross (stay) button. No words: the pictures say it.

RED = ("#ff6b6b", "#d8433f")


def tick_glyph(doc, cx, cy, r, look):
    s = r * 0.5
    ol = DISABLED_OUTLINE if look == "disabled" else OUTLINE
    pts = [(cx - s * 0.95, cy + s * 0.02), (cx - s * 0.3, cy + s * 0.68), (cx + s * 1.0, cy - s * 0.62)]
    return outlined_stroke(pts, WHITE, r * 0.26, outline=ol, rim=LINE)


def cross_glyph(doc, cx, cy, r, look):
    s = r * 0.42
    ol = DISABLED_OUTLINE if look == "disabled" else OUTLINE
    a = [(cx - s, cy - s), (cx + s, cy + s)]
    b = [(cx + s, cy - s), (cx - s, cy + s)]
    w = r * 0.26
    return (outlined_stroke(a, WHITE, w, outline=ol, rim=LINE) + outlined_stroke(b, WHITE, w, outline=ol, rim=LINE)
            + [polyline(a, stroke=WHITE, stroke_width=w, stroke_linecap="round")])


def leave_cupcake():
    doc = Document(480, 300)
    doc.add(ellipse(120, 282, 96, 12, fill=OUTLINE, fill_opacity="0.15"))
    doc.add(cupcake.cupcake(doc, "strawberry", shadow=False, transform="translate(-8,40)"))
    # A dotted path arching from the cupcake to the house, ending in an arrow head.
    for i in range(5):
        t = 0.08 + i * 0.17
        x = (1 - t) ** 2 * 232 + 2 * (1 - t) * t * 300 + t * t * 352
        y = (1 - t) ** 2 * 170 + 2 * (1 - t) * t * 80 + t * t * 150
        doc.add(circle(x, y, 8, fill=OUTLINE))
    doc.add(path(rounded_polygon([(336, 128), (372, 168), (326, 174)], 5), fill="#ffd23f",
                 stroke=OUTLINE, stroke_width=ICON_LINE, stroke_linejoin="round"))
    # The little house: the home screen.
    wall = doc.linear("house", [(0, "#fff4de"), (1, "#f3d9a8")])
    roof = doc.linear("roof", [(0, "#ff8fb4"), (1, "#e0497f")])
    doc.add(rect(372, 168, 92, 92, 12, fill=wall, stroke=OUTLINE, stroke_width=LINE))
    doc.add(path(rounded_polygon([(356, 178), (418, 112), (480 - 0, 178)], 10), fill=roof,
                 stroke=OUTLINE, stroke_width=LINE, stroke_linejoin="round"))
    doc.add(rect(403, 206, 30, 54, 10, fill="#a4d8f5", stroke=OUTLINE, stroke_width=ICON_LINE))
    return doc


# ---------------------------------------------------------------- output


def pictures():
    out = {}
    pills = {"button_pill_pink": PINK, "button_pill_blue": BLUE, "button_pill_yellow": YELLOW}
    for look in LOOKS:
        out[f"button_round_green_{look}"] = round_button(360, GREEN, look, play_triangle)
        out[f"button_round_small_{look}"] = round_button(160, CREAM, look)
        for name, colours in pills.items():
            out[f"{name}_{look}"] = pill_button(colours, look)
        out[f"button_round_tick_{look}"] = round_button(240, GREEN, look, tick_glyph)
        out[f"button_round_cross_{look}"] = round_button(240, RED, look, cross_glyph)
    for name, make in (("icon_parents", icon_parents), ("icon_star", icon_star),
                       ("icon_close", icon_close), ("icon_back", icon_back), ("icon_down", icon_down),
                       ("icon_globe", icon_globe), ("icon_games", icon_games),
                       ("icon_check", icon_check), ("icon_privacy", icon_privacy),
                       ("icon_terms", icon_terms), ("icon_about", icon_about),
                       ("panel_window", panel_window),
                       ("panel_header_ribbon", panel_header_ribbon),
                       ("panel_notification", panel_notification),
                       ("overlay_dim", overlay_dim), ("gate_panel", gate_panel),
                       ("gate_wrong", gate_wrong), ("gate_right", gate_right),
                       ("parents_menu_item", parents_menu_item),
                       ("rateus_stars", rateus_stars),
                       ("rateus_heart_cupcake", rateus_heart_cupcake),
                       ("flag_cube", flag_cube), ("flag_cube_selected", flag_cube_selected),
                       ("icon_soon", icon_soon), ("leave_cupcake", leave_cupcake)):
        out[name] = make()
    out["gate_answer_button_normal"] = gate_answer("normal")
    out["gate_answer_button_pressed"] = gate_answer("pressed")
    return out


# Nine-slice borders, [left, bottom, right, top] in the picture's own pixels.
BORDERS = {
    "button_pill_pink": [84, 60, 84, 60],
    "button_pill_blue": [84, 60, 84, 60],
    "button_pill_yellow": [84, 60, 84, 60],
    "panel_window": [96, 96, 96, 96],
    "panel_header_ribbon": [120, 40, 120, 40],
    "panel_notification": [160, 64, 64, 48],
    "gate_panel": [96, 96, 96, 220],
    "gate_answer_button": [56, 60, 56, 64],
    "parents_menu_item": [150, 48, 110, 48],
}


def sprites_json(names):
    sprites = {}
    for name in sorted(names):
        for base, border in BORDERS.items():
            if name == base or (name.startswith(base + "_")
                                and name[len(base) + 1:] in LOOKS):
                sprites[name] = {"border": border}
    # Rasterised at the scale of the windows' canvas, so buttons and panels stay sharp on screen.
    return {"canvas": {"referenceResolution": [945, 2048], "matchWidthOrHeight": 1},
            "defaults": {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}, "sprites": sprites}


def format_json(data):
    """One sprite per line, so diffs of the file stay readable."""
    rows = [f'    "{name}": {json.dumps(entry)}' for name, entry in data["sprites"].items()]
    # A folder whose pictures are made at a canvas's scale names that canvas first.
    canvas = '\n  "canvas": ' + json.dumps(data["canvas"]) + ',' if "canvas" in data else ""
    return ('{' + canvas + '\n  "defaults": ' + json.dumps(data["defaults"]) + ',\n  "sprites": {\n'
            + ",\n".join(rows) + "\n  }\n}\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    docs = pictures()
    failed = checksvg.save_all(docs, OUT)
    with open(os.path.join(OUT, "sprites.json"), "w", encoding="utf-8") as f:
        f.write(format_json(sprites_json(docs)))
    print(f"wrote {len(docs)} pictures and sprites.json to {os.path.relpath(OUT, ROOT)}")
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
