"""The theme cards: a rounded frame in the theme's colours with its motifs on
the border, a softly lit stage inside and a small floor where the character's
feet go.

Card layout (pixels, y down, 560 x 820):
  frame      x 12..548, y 28..804, the crest motif above its top middle
  inner area x 58..502, y 74..758
  floor      top surface an ellipse centred on (280, FEET_Y), 344 x 64
"""

import math

import motifs as m
from gkit import WHITE, darker, heart_d, lighter, mix, star_pts
from svgkit import OUTLINE, Document, circle, d, ellipse, group, path, polygon, rect

W, H = 560, 820
FRAME = (12, 28, 548, 804, 64)
RIM = (46, 62, 514, 770, 40)
INNER = (58, 74, 502, 758, 30)
BAND = (29, 45, 531, 787, 52)     # centre line of the frame band
FEET_Y = 700
FLOOR_RX, FLOOR_RY, FLOOR_DEPTH = 172, 32, 34
CX = W / 2


def _rr(box, **kw):
    x0, y0, x1, y1, r = box
    return rect(x0, y0, x1 - x0, y1 - y0, r=r, **kw)


def ring(box, step, phase=0.5):
    """Points (x, y) spread evenly along a rounded rectangle's outline, so the
    loop closes without a gap; `phase` shifts them along by part of a step."""
    x0, y0, x1, y1, r = box
    sides = [(x1 - x0 - 2 * r), (y1 - y0 - 2 * r)]
    arc = math.pi * r / 2
    total = 2 * sides[0] + 2 * sides[1] + 4 * arc
    n = max(1, round(total / step))
    out = []
    for i in range(n):
        t = (i + phase) * total / n
        # top edge, right top corner, right edge, ... clockwise from the top-left corner's end
        for kind, length, data in (
                ("line", sides[0], ((x0 + r, y0), (1, 0))),
                ("arc", arc, ((x1 - r, y0 + r), -90)),
                ("line", sides[1], ((x1, y0 + r), (0, 1))),
                ("arc", arc, ((x1 - r, y1 - r), 0)),
                ("line", sides[0], ((x1 - r, y1), (-1, 0))),
                ("arc", arc, ((x0 + r, y1 - r), 90)),
                ("line", sides[1], ((x0, y1 - r), (0, -1))),
                ("arc", arc, ((x0 + r, y0 + r), 180))):
            if t <= length:
                if kind == "line":
                    (sx, sy), (dx, dy) = data
                    out.append((sx + dx * t, sy + dy * t))
                else:
                    (ccx, ccy), a0 = data
                    a = math.radians(a0 + 90 * t / length)
                    out.append((ccx + r * math.cos(a), ccy + r * math.sin(a)))
                break
            t -= length
    return out


def _straight(box, step, margin):
    """Points along the straight parts of the band only, with (dx, dy) the
    direction across the band there: (x, y, across)."""
    x0, y0, x1, y1, r = box
    out = []
    a, b = x0 + r + margin, x1 - r - margin
    n = max(1, round((b - a) / step))
    for i in range(n + 1):
        x = a + (b - a) * i / n
        out += [(x, y0, "v"), (x, y1, "v")]
    a, b = y0 + r + margin, y1 - r - margin
    n = max(1, round((b - a) / step))
    for i in range(n + 1):
        y = a + (b - a) * i / n
        out += [(x0, y, "h"), (x1, y, "h")]
    return out


# ---------------------------------------------------------------- band patterns

def _dots(t):
    return [path(" ".join(d("M", x, y, "h", 0.5) for x, y in ring(BAND, 42)), fill="none",
                 stroke=t["band_mark"], stroke_width=13, stroke_linecap="round", opacity="0.85")]


def _spots(t):
    out = []
    for i, (x, y) in enumerate(ring(BAND, 58, 0.3)):
        s = (10, 13, 8, 12, 11)[i % 5]
        jitter = (-4, 3, 0, 4, -2)[i % 5]
        out += m.spot(x + jitter * 0.6, y + jitter * 0.4, s, t["band_mark"], rot=i * 47, seed=i)
    return out


def _starry(t):
    out = []
    for i, (x, y) in enumerate(ring(BAND, 46, 0.25)):
        if i % 2:
            out += m.twinkle(x, y, 8, WHITE, "0.8")
        else:
            out.append(polygon(star_pts(x, y, 9, 4, rot=i * 11), fill=t["band_mark"]))
    return out


def _stripes(t):
    """Slanted stripes across the straight parts of the band; the frame's
    outlines drawn on top trim their ends."""
    half = 21                    # half the band width, so stripes reach both outlines
    parts = []
    for x, y, across in _straight(BAND, 34, 6):
        if across == "v":
            parts.append(d("M", x - 8, y - half, "L", x + 4, y - half, "L", x - 4, y + half, "L", x - 16, y + half, "Z"))
        else:
            parts.append(d("M", x - half, y + 8, "L", x - half, y - 4, "L", x + half, y + 4, "L", x + half, y + 16, "Z"))
    return [path(" ".join(parts), fill=t["band_mark"], opacity="0.75")]


def _bamboo(t):
    """Bamboo nodes across the band, so the frame reads as four poles."""
    dark, light = t["band_mark"], lighter(t["band"][0], 0.45)
    nodes, shines = [], []
    for x, y, across in _straight(BAND, 92, 18):
        if across == "v":
            nodes.append(d("M", x, y - 15, "Q", x + 4, y, x, y + 15))
            shines.append(d("M", x + 7, y - 12, "L", x + 7, y + 12))
        else:
            nodes.append(d("M", x - 15, y, "Q", x, y + 4, x + 15, y))
            shines.append(d("M", x - 12, y + 7, "L", x + 12, y + 7))
    x0, y0, x1, y1, _ = BAND
    shines.append(d("M", x0 - 8, y0 + 120, "L", x0 - 8, y1 - 120, "M", x1 - 8, y0 + 120, "L", x1 - 8, y1 - 120))
    return [path(" ".join(nodes), fill="none", stroke=dark, stroke_width=6, stroke_linecap="round"),
            path(" ".join(shines), fill="none", stroke=light, stroke_width=4, stroke_linecap="round",
                 opacity="0.8")]


# ---------------------------------------------------------------- wallpaper inside the card

def _wallpaper(t):
    """Faint motifs on a staggered grid over the inner area, none on the floor."""
    shapes = []
    x0, y0, x1, y1, _ = INNER
    row = 0
    y = y0 + 52
    while y < FEET_Y - 90:
        x = x0 + (44 if row % 2 else 100)
        while x < x1 - 30:
            shapes.append((x, y, (row * 3 + round(x)) % 40 - 20))
            x += 112
        y += 96
        row += 1
    kind, colour, op = t["paper"]
    out, petals = [], []
    for x, y, rot in shapes:
        if kind == "heart":
            out.append(path(heart_d(x, y, 15), fill=colour, transform=f"rotate({rot} {x:.0f} {y:.0f})"))
        elif kind == "daisy":
            petals.append(" ".join(d("M", x + 5 * math.cos(math.radians(a + rot)), y + 5 * math.sin(math.radians(a + rot)),
                                     "L", x + 12 * math.cos(math.radians(a + rot)), y + 12 * math.sin(math.radians(a + rot)))
                                   for a in range(0, 360, 60)))
        elif kind == "star":
            out.append(polygon(star_pts(x, y, 15, 6.5, rot=rot), fill=colour))
        elif kind == "twinkle":
            big = (round(x) + round(y)) % 3 == 0
            out += m.twinkle(x, y, 13 if big else 8, colour)
        elif kind == "blossom":
            out += [circle(x + 9 * math.cos(math.radians(a)), y + 9 * math.sin(math.radians(a)), 7.5, fill=colour)
                    for a in range(-90, 270, 72)]
            out.append(circle(x, y, 4, fill=WHITE))
    if petals:
        out.append(path(" ".join(petals), fill="none", stroke=colour, stroke_width=9, stroke_linecap="round"))
    return [group(out, opacity=op)]


# ---------------------------------------------------------------- floor

def _floor(doc, t):
    top, front = t["floor"]
    y, rx, ry, dep = FEET_Y, FLOOR_RX, FLOOR_RY, FLOOR_DEPTH
    side = doc.linear("floor-side", [(0, front), (1, darker(front, 0.12))])
    face = doc.radial("floor-top", [(0, lighter(top, 0.35)), (0.7, top), (1, darker(top, 0.06))],
                      cx="50%", cy="40%", r="60%")
    out = [ellipse(CX, y + dep + 10, rx + 8, ry * 0.7, fill=OUTLINE, fill_opacity="0.12"),
           path(d("M", CX - rx, y, "L", CX - rx, y + dep, "A", rx, ry, 0, 0, 0, CX + rx, y + dep,
                  "L", CX + rx, y, "Z"), fill=side, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"),
           ellipse(CX, y, rx, ry, fill=face, stroke=OUTLINE, stroke_width=6)]
    out += t["floor_trim"](t)
    # where the feet stand
    out.append(ellipse(CX, y + 4, 112, 15, fill=OUTLINE, fill_opacity="0.1"))
    out.append(path(d("M", CX - rx + 26, y - 8, "A", rx - 20, ry - 10, 0, 0, 1, CX - 30, y - ry + 5),
                    fill="none", stroke=WHITE, stroke_width=6, stroke_linecap="round", opacity="0.6"))
    return out


def _front_points(n, lift=0.5):
    """Points across the middle of the floor's front face."""
    out = []
    for i in range(n):
        a = math.radians(180 - (i + 0.5) * 180 / n)
        x = CX + FLOOR_RX * math.cos(a)
        y = FEET_Y + FLOOR_DEPTH * lift + FLOOR_RY * math.sin(a)
        out.append((x, y))
    return out


def _trim_hearts(t):
    out = []
    for i, (x, y) in enumerate(_front_points(7)):
        out.append(path(heart_d(x, y + 2, 8), fill=WHITE if i % 2 else "#ff6fa8"))
    return out


def _trim_grass(t):
    out = []
    tufts = []
    for x in range(round(CX - FLOOR_RX) + 14, round(CX + FLOOR_RX) - 6, 22):
        u = (x - CX) / FLOOR_RX
        y = FEET_Y + FLOOR_RY * math.sqrt(max(0.0, 1 - u * u))
        tufts.append(d("M", x - 8, y + 4, "L", x - 3, y - 9, "L", x + 1, y + 2, "L", x + 6, y - 11, "L", x + 10, y + 4))
    out.append(path(" ".join(tufts), fill=t["floor"][0], stroke=darker(t["floor"][1], 0.1), stroke_width=3,
                    stroke_linejoin="round"))
    for x, y, s in ((CX - 140, FEET_Y + 22, 11), (CX + 150, FEET_Y + 16, 10), (CX - 40, FEET_Y + 44, 9),
                    (CX + 70, FEET_Y + 42, 10)):
        out += m.daisy(x, y, s, petals=6, lw=2.5)
    return out


def _trim_lime(t):
    out = [path(d("M", CX - FLOOR_RX, FEET_Y + 14, "A", FLOOR_RX, FLOOR_RY, 0, 0, 0, CX + FLOOR_RX, FEET_Y + 14),
                fill="none", stroke="#b8ef4a", stroke_width=7, stroke_linecap="round")]
    for i, (x, y) in enumerate(_front_points(5, 0.82)):
        out.append(polygon(star_pts(x, y, 8, 3.5, rot=i * 17), fill="#ffe46b"))
    return out


def _trim_stripes(t):
    bars = []
    for x, y in _front_points(11, 0.5):
        bars.append(d("M", x, y - 10, "L", x, y + 10))
    return [path(" ".join(bars), fill="none", stroke=WHITE, stroke_width=9, stroke_linecap="round", opacity="0.85")]


def _trim_mat(t):
    slats = []
    for x, y in _front_points(14, 0.5):
        slats.append(d("M", x, y - 13, "L", x, y + 13))
    return [path(" ".join(slats), fill="none", stroke=darker(t["floor"][1], 0.15), stroke_width=3.5,
                 stroke_linecap="round", opacity="0.7")]


# ---------------------------------------------------------------- decorations on the frame

def _girl_deco():
    out = []
    out += m.heart(48, 66, 36, "#ff5c8f", rot=-18)
    out += m.strawberry(512, 74, 40, rot=14)
    out += m.strawberry(48, 764, 36, rot=-16)
    out += m.heart(512, 768, 32, "#ff86b0", rot=16)
    for x, y, s, rot in ((29, 300, 15, -12), (531, 320, 15, 12), (29, 540, 13, 10), (531, 560, 13, -10)):
        out += m.heart(x, y, s, "#ff86b0", rot=rot, lw=4)
    out += m.bow(CX, 44, 66, "#ff5c9a")
    return out


def _cow_deco():
    out = []
    for x, y, s, rot in ((48, 66, 40, 10), (512, 68, 36, -12), (48, 764, 34, 20), (512, 766, 38, 5)):
        out += m.daisy(x, y, s, rot=rot)
    for x, y, s in ((29, 330, 15), (531, 300, 15), (29, 560, 13), (531, 530, 13)):
        out += m.daisy(x, y, s, petals=6, lw=3.5)
    out += m.daisy(CX - 86, 40, 28, rot=12, lw=4.5)
    out += m.daisy(CX + 86, 40, 28, rot=-8, lw=4.5)
    out += [group(_bell(0, 0), transform="translate(280,34) scale(1.3)")]
    return out


def _bell(cx, cy):
    """The cow's yellow bell on a green strap, as the card's crest."""
    strap = d("M", cx - 60, cy - 16, "Q", cx, cy + 6, cx + 60, cy - 16)
    bell = d("M", cx - 32, cy + 38, "C", cx - 30, cy + 6, cx - 28, cy - 16, cx, cy - 18,
             "C", cx + 28, cy - 16, cx + 30, cy + 6, cx + 32, cy + 38, "Z")
    return [path(strap, fill="none", stroke=OUTLINE, stroke_width=20, stroke_linecap="round"),
            path(strap, fill="none", stroke="#6fcf4f", stroke_width=10, stroke_linecap="round"),
            path(bell, fill="#ffcf3a", stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"),
            rect(cx - 38, cy + 32, 76, 12, r=6, fill="#f5a623", stroke=OUTLINE, stroke_width=5),
            circle(cx, cy + 48, 8, fill="#f5a623", stroke=OUTLINE, stroke_width=5),
            path(d("M", cx - 18, cy + 26, "Q", cx - 18, cy, cx - 6, cy - 8), fill="none", stroke=WHITE,
                 stroke_width=6, stroke_linecap="round", opacity="0.75")]


def _witch_deco():
    out = []
    out += m.star(48, 66, 38, "#ffe46b", rot=-10)
    out += m.star(512, 68, 34, "#b8ef4a", rot=12)
    out += m.star(48, 764, 32, "#b8ef4a", rot=8)
    out += m.star(512, 766, 38, "#ffe46b", rot=-6)
    for x, y, s in ((29, 320, 13), (531, 300, 13), (29, 550, 11), (531, 540, 11)):
        out += m.star(x, y, s, "#ffe46b", lw=3.5, shine=False)
    out += m.moon(CX - 8, 50, 48, "#ffe46b", rot=-20)
    out += m.star(CX + 62, 32, 21, "#b8ef4a", rot=10, lw=4.5)
    out += m.twinkle(CX - 76, 24, 13, WHITE)
    out += m.twinkle(CX + 92, 70, 9, "#ffe46b")
    return out


def _boy_deco():
    out = []
    out += m.star(48, 66, 38, "#ffd24d", rot=-10)
    out += m.star(512, 68, 34, "#ff5a5a", rot=12)
    out += m.star(48, 764, 32, "#ff8a3d", rot=8)
    out += m.star(512, 766, 38, "#ffd24d", rot=-6)
    for x, y, s, c in ((29, 320, 13, "#ff8a3d"), (531, 300, 13, "#ffd24d"), (29, 550, 11, "#ffd24d"),
                       (531, 540, 11, "#ff5a5a")):
        out += m.star(x, y, s, c, lw=3.5, shine=False)
    out += _trail(CX - 18, 62)
    out += m.twinkle(CX - 92, 30, 13, "#ffd24d")
    out += m.twinkle(CX + 84, 66, 10, WHITE)
    out += m.rocket(CX + 14, 46, 46, rot=40)
    return out


def _trail(x, y):
    """The rocket's puffy exhaust, curling off to the lower left."""
    puffs = [(x - 4, y + 6, 13), (x - 26, y + 18, 11), (x - 46, y + 24, 9), (x - 64, y + 24, 7)]
    return [circle(px, py, r, fill=WHITE, stroke=OUTLINE, stroke_width=4) for px, py, r in puffs]


def _panda_deco():
    out = []
    for x, y, rot in ((46, 64, 0), (514, 66, 180), (46, 768, 0), (514, 768, 180)):
        out += m.leaf(x, y, 28, "#6fc45a", rot=rot + (30 if y < 400 else -30))
        out += m.leaf(x, y, 22, "#8fd36b", rot=rot + (80 if y < 400 else -80) * (1 if x < 280 else -1))
    for x, y, s, rot in ((48, 66, 38, 8), (512, 68, 34, -14), (48, 764, 32, 20), (512, 766, 36, 0)):
        out += m.blossom(x, y, s, rot=rot)
    for x, y, s in ((29, 320, 14), (531, 300, 14), (29, 550, 12), (531, 540, 12)):
        out += m.blossom(x, y, s, "#ffc7dc", lw=3.5)
    out += m.leaf(CX - 30, 46, 36, "#6fc45a", rot=196)
    out += m.leaf(CX + 30, 46, 36, "#6fc45a", rot=-16)
    out += m.leaf(CX + 10, 40, 26, "#8fd36b", rot=-60)
    out += m.blossom(CX + 52, 30, 26, "#ffc7dc", rot=20, lw=4.5)
    out += m.blossom(CX - 56, 62, 20, "#ffc7dc", rot=-10, lw=4)
    out += m.blossom(CX - 4, 46, 44, rot=-6)
    return out


THEMES = [
    dict(name="girl", band=("#ffa9ce", "#f470ab"), band_mark="#ffe6f0", pattern=_dots, rim="#ffd3bf",
         inner=("#ffd9e8", "#fff4ee"), glow="#fffaf5", paper=("heart", "#ffb4d0", "0.55"),
         floor=("#ffd6c4", "#ff9bbb"), floor_trim=_trim_hearts, deco=_girl_deco),
    dict(name="cow", band=("#ffffff", "#eaf2e2"), band_mark="#5b4763", pattern=_spots, rim="#8ed65e",
         inner=("#d5f2b4", "#fffbe1"), glow="#fffff2", paper=("daisy", "#ffffff", "0.8"),
         floor=("#a5e36f", "#62b84a"), floor_trim=_trim_grass, deco=_cow_deco),
    dict(name="witch", band=("#433c9a", "#27225f"), band_mark="#ffe46b", pattern=_starry, rim="#b8ef4a",
         inner=("#4a3d9c", "#d2c1f7"), glow="#f6f0ff", paper=("twinkle", "#ffffff", "0.5"),
         floor=("#a67cf2", "#6a40c8"), floor_trim=_trim_lime, deco=_witch_deco),
    dict(name="boy", band=("#58bdf9", "#2a84de"), band_mark="#a9e0ff", pattern=_stripes, rim="#ff9a3d",
         inner=("#c8ecff", "#fffaf0"), glow="#ffffff", paper=("star", "#a2d9ff", "0.6"),
         floor=("#ffb866", "#ff7a3a"), floor_trim=_trim_stripes, deco=_boy_deco),
    dict(name="panda", band=("#a3dc7c", "#5fb04c"), band_mark="#3f8a36", pattern=_bamboo, rim="#ffc2d8",
         inner=("#c9ebb6", "#f3fbec"), glow="#f8fff0", paper=("blossom", "#ffc2d8", "0.6"),
         floor=("#f6e2b0", "#dcb676"), floor_trim=_trim_mat, deco=_panda_deco),
]


def card(kind):
    t = THEMES[kind]
    doc = Document(W, H)
    band = doc.linear("band", [(0, lighter(t["band"][0], 0.1)), (0.5, t["band"][0]), (1, t["band"][1])])
    inner = doc.linear("inner", [(0, t["inner"][0]), (0.75, t["inner"][1]), (1, mix(t["inner"][1], t["inner"][0], 0.3))])
    glow = doc.radial("glow", [(0, t["glow"], "0.95"), (0.55, t["glow"], "0.5"), (1, t["glow"], "0")])
    beam = doc.linear("beam", [(0, WHITE, "0.35"), (1, WHITE, "0")])
    x0, y0, x1, y1, r = FRAME
    doc.add(rect(x0 + 6, y0 + 10, x1 - x0, y1 - y0, r=r, fill=OUTLINE, fill_opacity="0.18"))
    doc.add(_rr(FRAME, fill=band))
    doc.add(*t["pattern"](t))
    doc.add(_rr(FRAME, fill="none", stroke=OUTLINE, stroke_width=8))
    doc.add(path(d("M", x0 + 30, y0 + 150, "L", x0 + 30, y0 + r, "Q", x0 + 30, y0 + 24, x0 + r + 8, y0 + 24, "L", 200, y0 + 24),
                 fill="none", stroke=WHITE, stroke_width=7, stroke_linecap="round", opacity="0.55"))
    doc.add(_rr(RIM, fill=t["rim"], stroke=OUTLINE, stroke_width=6))
    doc.add(_rr(INNER, fill=inner, stroke=darker(t["rim"], 0.3), stroke_width=4))
    ix0, iy0, ix1, iy1, _ = INNER
    doc.add(*_wallpaper(t))
    doc.add(ellipse(CX, 500, 232, 330, fill=glow))
    doc.add(polygon([(CX - 70, iy0 + 4), (CX + 70, iy0 + 4), (CX + 200, FEET_Y), (CX - 200, FEET_Y)], fill=beam))
    doc.add(*_floor(doc, t))
    for x, y, s in ((ix0 + 40, 440, 10), (ix1 - 44, 380, 13), (ix1 - 70, 610, 8), (ix0 + 62, 630, 9)):
        doc.add(*m.twinkle(x, y, s, WHITE, "0.9"))
    doc.add(*t["deco"]())
    return doc
