"""The four logo letters, the splash backdrop and the still studio logo.

Letters are drawn as thick round-capped strokes along a skeleton: a dark
stroke a little wider than the fill stroke gives the soft outline, and the
counters of B and O come out of the geometry without any clipping. The game
tints the letter sprites by multiplying, so their fill stays pure white.
"""

import math
import random

from cat import CREAM, Face, OW, front_paw, head, tail, tail_points
from svgdoc import OUTLINE, Path, circle, ellipse, g, path, rect, stops, tag, transform

LETTER_H = 300           # design units; the sprites are drawn LETTER_PX high
LETTER_PX = 240
STROKE = 60              # letter body thickness
EDGE = 9                 # outline width outside the body
DROP = 10                # soft shadow offset below the letter
TOP = STROKE / 2 + EDGE + 4
BOTTOM = LETTER_H - (STROKE / 2 + EDGE + DROP + 4)
SIDE = STROKE / 2 + EDGE + 4

# Colours the letters wear in the still logo (and a good choice for the
# splash's starting tints).
LETTER_COLOURS = {"M": "#ff6b6b", "E": "#ffc53d", "B": "#3fcf98", "O": "#4fb3ff"}


def _skeletons():
    mid = (TOP + BOTTOM) / 2
    w_m, w_e, w_b, w_o = 316, 236, 242, 292
    # Separate strokes rather than one polyline: the rasteriser leaves specks in
    # the sharp inner joins of the M, while overlapping round caps join cleanly.
    m_pts = [(SIDE, BOTTOM), (SIDE + 6, TOP), (w_m / 2, mid + 20), (w_m - SIDE - 6, TOP), (w_m - SIDE, BOTTOM)]
    m = Path()
    for a, b in zip(m_pts, m_pts[1:]):
        m.M(*a).L(*b)
    e = (Path().M(w_e - SIDE, TOP).L(SIDE, TOP).L(SIDE, BOTTOM).L(w_e - SIDE, BOTTOM)
         .M(SIDE, mid).L(w_e - SIDE - 16, mid))
    bar = mid - 4
    r1, r2 = (bar - TOP) / 2, (BOTTOM - bar) / 2
    x1, x2 = w_b - SIDE - r1 - 6, w_b - SIDE - r2
    b = (Path().M(SIDE, BOTTOM).L(SIDE, TOP).L(x1, TOP).A(r1, r1, 0, 0, 1, x1, bar).L(SIDE, bar)
         .M(x1, bar).L(x2, bar).A(r2, r2, 0, 0, 1, x2, BOTTOM).L(SIDE, BOTTOM))
    rx, ry = w_o / 2 - SIDE, (BOTTOM - TOP) / 2
    o = (Path().M(w_o / 2, TOP).A(rx, ry, 0, 0, 1, w_o / 2, BOTTOM).A(rx, ry, 0, 0, 1, w_o / 2, TOP).Z())
    return {"M": (w_m, m.d), "E": (w_e, e.d), "B": (w_b, b.d), "O": (w_o, o.d)}


LETTERS = _skeletons()


def letter(name, fill="#ffffff", height=LETTER_PX):
    """(width, height, parts) of one letter drawn `height` pixels high."""
    width, d = LETTERS[name]
    k = height / LETTER_H
    line = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    parts = [
        g([path(d, stroke=OUTLINE, stroke_width=STROKE + 2 * EDGE, **line)],
          transform=transform(translate=(0, DROP)), opacity=0.3),
        path(d, stroke=OUTLINE, stroke_width=STROKE + 2 * EDGE, **line),
        path(d, stroke=fill, stroke_width=STROKE, **line),
    ]
    return round(width * k), height, [g(parts, transform=transform(scale=k))]


# ---------------------------------------------------------------------------
# Backdrop

BG = 2048


def _paw_print(x, y, rot, size, opacity):
    return g([ellipse(0, 14, 30, 25, fill="#ffffff"),
              ellipse(-31, -16, 11, 14, fill="#ffffff"),
              ellipse(-11, -31, 11, 14, fill="#ffffff"),
              ellipse(11, -31, 11, 14, fill="#ffffff"),
              ellipse(31, -16, 11, 14, fill="#ffffff")],
             transform=transform(translate=(x, y), rotate=rot, scale=size), opacity=opacity)


def background():
    """(width, height, parts, defs): deep plum with a faint trail of paw prints,
    sprinkles and soft bubbles, lighter in the middle where the logo sits."""
    rnd = random.Random(2048)
    defs = [tag("radialGradient", stops([(0, "#8a3f8c"), (0.45, "#5e2468"), (1, "#2f1139")]),
                id="glow", gradientUnits="userSpaceOnUse", cx=1024, cy=980, r=1500, fx=1024, fy=980)]
    parts = [rect(0, 0, BG, BG, fill="url(#glow)")]
    for _ in range(14):
        parts.append(circle(rnd.uniform(0, BG), rnd.uniform(0, BG), rnd.uniform(90, 260),
                            fill="#ffffff", opacity=round(rnd.uniform(0.025, 0.045), 3)))
    # Paw prints walk in gentle diagonal trails, left and right feet in turn.
    for trail in range(6):
        x, y = -260 + trail * 430, BG + 120
        heading = rnd.uniform(14, 30)          # direction of travel, clockwise from up
        side = 1
        while y > -150 and x < BG + 150:
            a = math.radians(heading)
            px, py = x + math.cos(a) * 42 * side, y + math.sin(a) * 42 * side
            parts.append(_paw_print(px, py, heading + rnd.uniform(-6, 6), 0.8, 0.07))
            x, y = x + math.sin(a) * 110, y - math.cos(a) * 110
            heading += rnd.uniform(-3, 3)
            side = -side
    colours = ["#ffd166", "#ff8fab", "#7ee0c3", "#8ecbff", "#ffffff"]
    for _ in range(120):
        x, y, a = rnd.uniform(0, BG), rnd.uniform(0, BG), rnd.uniform(0, 180)
        dx, dy = math.cos(math.radians(a)) * 20, math.sin(math.radians(a)) * 20
        parts.append(path(Path().M(x - dx, y - dy).L(x + dx, y + dy).d, stroke=rnd.choice(colours),
                          stroke_width=14, stroke_linecap="round", opacity=0.12))
    return BG, BG, parts, defs


# ---------------------------------------------------------------------------
# Still logo: the cat peeking over the coloured letters, paws on the E and B.

LOGO_W, LOGO_H = 1024, 640


def studio_logo():
    scale = 0.86
    tilts = {"M": -5, "E": 3, "B": -3, "O": 5}
    lifts = {"M": 4, "E": -6, "B": -2, "O": 6}
    overlap = 8
    total = sum(LETTERS[n][0] for n in "MEBO") * scale - overlap * scale * 3
    x = (LOGO_W - total) / 2
    y = LOGO_H - LETTER_H * scale - 70
    letters, tops = [], {}
    for n in "MEBO":
        w, h, parts = letter(n, LETTER_COLOURS[n], LETTER_H)
        cx, cy = x + w * scale / 2, y + h * scale / 2 + lifts[n]
        letters.append(g(parts, transform=transform(translate=(cx, cy), rotate=tilts[n], scale=scale)
                         + f" translate({-w / 2} {-h / 2})"))
        tops[n] = (cx, y + lifts[n] + (TOP - STROKE / 2 - EDGE + 4) * scale)
        x += (w - overlap) * scale
    hx = (tops["E"][0] + tops["B"][0]) / 2
    face = Face(tilt=-6, mouth="smile", look_x=0.1, turn=-0.1, ear_l=-4, ear_r=4)
    cat = tail(tail_points(tops["O"][0] + 84, tops["O"][1] + 80, 14, 215, 10, 0, 0, -175), width=40)
    cat += [
        g([ellipse(0, 0, 120, 110, fill="#f7a541", stroke=OUTLINE, stroke_width=OW),
           ellipse(0, 10, 55, 70, fill=CREAM)], transform=transform(translate=(hx, tops["E"][1] + 40))),
        head(hx, tops["E"][1] - 70, face, scale=1.05),
    ]
    paws = [front_paw(tops["E"][0] + 30, tops["E"][1] + 8, arm=False),
            front_paw(tops["B"][0] - 30, tops["B"][1] + 6, arm=False)]
    return LOGO_W, LOGO_H, cat + letters + paws
