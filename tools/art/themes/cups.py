"""Decorative cupcake cups, 420 x 180 (pivot at the bottom middle).

The cup is the front wall of a pleated paper cone: its top edge is the front
half of the rim ellipse (about 400 wide), so the cake sitting 30 px above the
cup's bottom shows above it while the liner stays hidden. Patterns are laid
out on the wall's surface (u across -1..1, v down 0..1), so they curve round
the cup and stop at its edges by construction."""

import math

import shapes as S
from palette import THEMES, darker, lighter
from svgkit import OUTLINE, group, num, path

W, H = 420, 180
LW = 6
CX = 210


class Wall:
    def __init__(self, top_rx=200, bottom_rx=142, top_y=24, bottom_y=160, top_ry=18, bottom_ry=14, belly=0.0):
        self.top_rx, self.bottom_rx, self.top_y, self.bottom_y = top_rx, bottom_rx, top_y, bottom_y
        self.top_ry, self.bottom_ry, self.belly = top_ry, bottom_ry, belly

    def rx(self, v):
        return self.top_rx + (self.bottom_rx - self.top_rx) * v + self.belly * math.sin(math.pi * v) * 14

    def at(self, u, v):
        u, v = max(-1.0, min(1.0, u)), max(0.0, min(1.0, v))
        cy = self.top_y + (self.bottom_y - self.top_y) * v
        ry = self.top_ry + (self.bottom_ry - self.top_ry) * v
        return CX + u * self.rx(v), cy + math.sqrt(max(0.0, 1 - u * u)) * ry

    def outline(self, steps=40):
        pts = [self.at(-math.cos(math.pi * i / steps), 0) for i in range(steps + 1)]
        pts += [self.at(1, i / 12) for i in range(1, 12)]
        pts += [self.at(math.cos(math.pi * i / steps), 1) for i in range(steps + 1)]
        pts += [self.at(-1, 1 - i / 12) for i in range(1, 12)]
        return pts

    def patch(self, uv_points):
        return [self.at(u, v) for u, v in uv_points]

    def band(self, v0, v1, steps=30, wave=0.0, waves=0):
        """A strip round the cup between v0 and v1; wave makes its edges zigzag."""
        top, bottom = [], []
        for i in range(steps + 1):
            th = math.pi * i / steps
            u = -math.cos(th)
            k = wave * (1 if i % 2 else -1) if waves else 0
            top.append(self.at(u, v0 + k))
            bottom.append(self.at(u, v1 + k))
        return top + list(reversed(bottom))

    def place(self, th, v, draw, squeeze=True):
        """Draws motif `draw` (drawn at the origin) on the wall at angle th (0..pi) and height v."""
        u = -math.cos(th)
        x, y = self.at(u, v)
        sx = max(0.35, math.sin(th)) ** 0.8 if squeeze else 1
        return group([draw], f"translate({num(x)},{num(y)}) scale({sx:.3f},1)")


def pleats(wall, colour, n=18):
    out = []
    for i in range(n):
        if i % 2:
            a0, a1 = math.pi * i / n, math.pi * (i + 1) / n
            pts = [wall.at(-math.cos(a0 + (a1 - a0) * j / 3), 0) for j in range(4)]
            pts += [wall.at(-math.cos(a1 - (a1 - a0) * j / 3), 1) for j in range(4)]
            out.append(path(S.poly_d(pts), fill=colour, fill_opacity="0.5"))
    return out


def rim(wall, style, colour, lw=LW):
    """The rim along the top front edge."""
    out = []
    steps = 40
    arc = [wall.at(-math.cos(math.pi * i / steps), 0) for i in range(steps + 1)]
    if style == "roll":
        d = S.poly_d(arc, closed=False)
        out.append(path(d, fill="none", stroke=OUTLINE, stroke_width=20, stroke_linecap="round",
                        stroke_linejoin="round"))
        out.append(path(d, fill="none", stroke=colour, stroke_width=20 - 2 * lw, stroke_linecap="round",
                        stroke_linejoin="round"))
        hi = [(x, y - 3) for x, y in arc[6:-6]]
        out.append(path(S.poly_d(hi, closed=False), fill="none", stroke="#ffffff", stroke_width=3,
                        stroke_linecap="round", opacity="0.55"))
        return out
    count = 13 if style in ("scallop", "lace") else 11
    for i in range(count):
        a0, a1 = math.pi * i / count, math.pi * (i + 1) / count
        p0, p1 = wall.at(-math.cos(a0), 0), wall.at(-math.cos(a1), 0)
        mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
        wdt = p1[0] - p0[0]
        if style == "points":
            d = S.rounded_d([p0, (mx, my - 26), p1, (mx, my + 6)], 4)
        else:
            h = 20 if style == "scallop" else 16
            d = (f"M {num(p0[0])} {num(p0[1])} C {num(p0[0])} {num(p0[1] - h * 1.3)} {num(p1[0])} "
                 f"{num(p1[1] - h * 1.3)} {num(p1[0])} {num(p1[1])} Q {num(mx)} {num(my + 8)} "
                 f"{num(p0[0])} {num(p0[1])} Z")
        out.append(path(d, fill=colour, **S.ol(lw - 1)))
        if style == "lace" and wdt > 18:
            out.append(S.circle(mx, my - 6, min(4.5, wdt * 0.15), fill=darker(colour, 0.18)))
    return out


# Per theme: eight cups. Each: base, pleat, rim (style, colour), pattern list, wall shape.
def _specs(kind):
    t = THEMES[kind]
    if kind == 0:
        return [
            dict(base=t["main"], rim=("scallop", "#ffffff"), pattern=[("dots", "#ffffff", 3)], front="bow"),
            dict(base=t["peach"], rim=("lace", "#ffffff"), pattern=[("row", "heart", t["deep"], 0.45)]),
            dict(base="#ffffff", stripes=t["main"], rim=("roll", "#f0483e"), pattern=[("row", "strawberry", None, 0.5)]),
            dict(base=t["extra"], rim=("points", t["main"]), pattern=[("scatter", "heart", "#ffffff")], wall="tulip"),
            dict(base=t["deep"], rim=("roll", t["soft"]), pattern=[("grid", "heart", t["soft"])]),
            dict(base=t["mint"], rim=("scallop", t["main"]), pattern=[("row", "strawberry", None, 0.5)], wall="tulip"),
            dict(base=t["cream"], rim=("lace", t["soft"]), pattern=[("checks", t["main"])], front="bow"),
            dict(base=t["gold"], rim=("points", "#ffffff"), pattern=[("band", t["main"], 0.38, 0.66), ("row", "heart", "#ffffff", 0.52)]),
        ]
    if kind == 1:
        return [
            dict(base="#ffffff", rim=("roll", t["main"]), pattern=[("spots", t["spot"])], front="daisy"),
            dict(base=t["main"], rim=("scallop", "#ffffff"), pattern=[("row", "daisy", None, 0.5)]),
            dict(base=t["yellow"], rim=("roll", t["main"]), pattern=[("dots", "#ffffff", 3)]),
            dict(base=t["sky"], rim=("scallop", "#ffffff"), pattern=[("grass", t["main"]), ("row", "daisy", None, 0.3)]),
            dict(base=t["red"], stripes=darker(t["red"], 0.15), rim=("roll", "#ffffff"),
                 pattern=[("band", "#ffffff", 0.72, 0.9)], wall="straight"),
            dict(base="#ffffff", rim=("lace", t["yellow"]), pattern=[("checks", t["main"])], wall="tulip"),
            dict(base=t["cream"], rim=("roll", t["yellow"]), pattern=[("spots", t["brown"])]),
            dict(base=t["soft"], rim=("points", t["yellow"]), pattern=[("band", t["yellow"], 0.3, 0.45),
                                                                      ("band", t["yellow"], 0.65, 0.8), ("row", "daisy", None, 0.55)]),
        ]
    if kind == 2:
        return [
            dict(base=t["main"], rim=("points", t["lime"]), pattern=[("scatter", "star", t["star"])]),
            dict(base=t["night"], rim=("scallop", t["main"]), pattern=[("row", "moon", t["star"], 0.42), ("dots", "#ffffff", 2)]),
            dict(base=t["lime"], rim=("roll", t["deep"]), pattern=[("band", t["main"], 0.2, 0.36), ("band", t["main"], 0.54, 0.7)]),
            dict(base="#3b3340", rim=("points", t["orange"]), pattern=[("row", "pumpkin", None, 0.5)], wall="tulip"),
            dict(base=t["deep"], rim=("roll", t["lime"]), pattern=[("zigzag", t["lime"], 0.35, 0.62)]),
            dict(base=t["teal"], rim=("scallop", t["deep"]), pattern=[("row", "potion", None, 0.52)]),
            dict(base=t["pink"], rim=("lace", t["main"]), pattern=[("grid", "star", t["deep"])], wall="tulip"),
            dict(base=t["soft"], rim=("points", t["night"]), pattern=[("row", "moon", t["main"], 0.5)], wall="straight"),
        ]
    if kind == 3:
        return [
            dict(base=t["main"], rim=("roll", t["red"]), pattern=[("scatter", "star", "#ffffff")]),
            dict(base="#ffffff", stripes=t["red"], rim=("roll", t["main"]), pattern=[], front="star"),
            dict(base=t["green"], rim=("points", "#ffffff"), pattern=[("row", "football", None, 0.5)], wall="straight"),
            dict(base=t["navy"], rim=("roll", t["orange"]), pattern=[("row", "rocket", None, 0.52), ("dots", t["yellow"], 2)]),
            dict(base=t["yellow"], rim=("roll", t["main"]), pattern=[("zigzag", t["red"], 0.36, 0.6)]),
            dict(base=t["sky"], rim=("scallop", t["navy"]), pattern=[("band", t["navy"], 0.2, 0.34), ("band", t["navy"], 0.5, 0.64),
                                                                    ("band", t["navy"], 0.8, 0.94)], wall="tulip"),
            dict(base=t["red"], rim=("points", t["yellow"]), pattern=[("dots", "#ffffff", 3)]),
            dict(base=t["orange"], rim=("roll", t["deep"]), pattern=[("grid", "star", t["deep"])], wall="tulip"),
        ]
    return [
        dict(base="#ffffff", rim=("roll", t["main"]), pattern=[("row", "bamboo", None, 0.5)], front="panda"),
        dict(base=t["main"], rim=("scallop", t["cream"]), pattern=[("row", "bamboo", None, 0.5)]),
        dict(base=t["pink"], rim=("lace", "#ffffff"), pattern=[("scatter", "blossom", "#ffffff")], wall="tulip"),
        dict(base=t["black"], rim=("scallop", t["pink"]), pattern=[("row", "blossom", t["pink"], 0.48)]),
        dict(base=t["jade"], rim=("roll", "#ffffff"), pattern=[("dots", "#ffffff", 3)], wall="straight"),
        dict(base=t["bamboo"], stripes=t["main"], rim=("roll", t["deep"]),
             pattern=[("band", t["deep"], 0.3, 0.36), ("band", t["deep"], 0.66, 0.72)], wall="straight"),
        dict(base=t["cream"], rim=("points", t["pink"]), pattern=[("spots", t["black"])], front="blossom"),
        dict(base=t["red"], rim=("roll", "#ffd36e"), pattern=[("grid", "blossom", "#ffd36e")], wall="tulip"),
    ]


WALLS = {
    None: Wall(),
    "tulip": Wall(bottom_rx=128, belly=1.0),
    "straight": Wall(bottom_rx=168),
}


def _motif(name, colour, s, lw=3):
    if name == "heart":
        return S.heart(0, 0, s, colour, lw)
    if name == "star":
        return S.star(0, 0, s * 1.1, colour, lw)
    if name == "strawberry":
        return S.strawberry(0, 0, s * 1.05, lw=lw)
    if name == "daisy":
        return S.daisy(0, 0, s * 1.1, colour or "#ffffff", "#ffd23f", lw)
    if name == "moon":
        return S.moon(0, 0, s, colour, lw, rot=-20)
    if name == "pumpkin":
        return S.pumpkin(0, 0, s, lw=lw)
    if name == "potion":
        return S.bottle_mini(0, 0, s * 1.2, "#b6e63c", lw=lw)
    if name == "football":
        return S.football(0, 0, s, lw=lw)
    if name == "rocket":
        return S.rocket(0, 0, s * 1.3, lw=lw, rot=20)
    if name == "bamboo":
        return S.bamboo(0, 0, s * 1.7, lw=lw)
    if name == "blossom":
        return S.blossom(0, 0, s * 1.1, colour or "#ffb3cc", "#ff6f9c", lw - 0.5)
    raise KeyError(name)


def pattern(wall, spec, i):
    kind = spec[0]
    out = []
    if kind == "dots":
        colour, rows = spec[1], spec[2]
        for r in range(rows):
            v = 0.22 + r * (0.62 / max(1, rows - 1))
            cols = 11
            for c in range(cols):
                th = math.pi * (c + 0.5 + (0.5 if r % 2 else 0)) / (cols + 0.5)
                out.append(wall.place(th, v, S.circle(0, 0, 9, fill=colour)))
    elif kind == "row":
        name, colour, v = spec[1], spec[2], spec[3]
        n = 5
        for c in range(n):
            th = math.pi * (0.17 + 0.66 * c / (n - 1))
            out.append(wall.place(th, v, _motif(name, colour, 48)))
    elif kind in ("scatter", "grid"):
        name, colour = spec[1], spec[2]
        if kind == "grid":
            spots = [(r, c) for r in range(2) for c in range(5 - r)]
            pos = [(math.pi * (0.16 + 0.17 * (c + 0.5 * r)), 0.3 + 0.42 * r) for r, c in spots]
            size = 30
        else:
            pos = [(0.55, 0.3), (0.9, 0.72), (1.25, 0.3), (1.57, 0.7), (1.9, 0.3), (2.25, 0.72), (2.6, 0.34)]
            size = 34
        for k, (th, v) in enumerate(pos):
            s = size * (0.8 if k % 3 == 2 else 1)
            out.append(wall.place(th, v, _motif(name, colour, s, 2.5)))
    elif kind == "checks":
        colour = spec[1]
        n, rows = 12, 4
        for r in range(rows):
            for c in range(n):
                if (r + c) % 2 == 0:
                    u0, u1 = -math.cos(math.pi * c / n), -math.cos(math.pi * (c + 1) / n)
                    v0, v1 = 0.08 + r * 0.23, 0.08 + (r + 1) * 0.23
                    pts = [(u0, v0), (u1, v0), (u1, v1), (u0, v1)]
                    out.append(path(S.poly_d(wall.patch(_dense(pts))), fill=colour, fill_opacity="0.55"))
    elif kind == "band":
        colour, v0, v1 = spec[1], spec[2], spec[3]
        out.append(path(S.poly_d(wall.band(v0, v1)), fill=colour, **S.ol(3.5)))
    elif kind == "zigzag":
        colour, v0, v1 = spec[1], spec[2], spec[3]
        out.append(path(S.poly_d(wall.band(v0, v1, steps=22, wave=0.08, waves=1)), fill=colour, **S.ol(3.5)))
    elif kind == "grass":
        colour = spec[1]
        steps = 28
        top = []
        for k in range(steps + 1):
            th = math.pi * k / steps
            top.append(wall.at(-math.cos(th), 0.62 if k % 2 else 0.5))
        bottom = [wall.at(math.cos(math.pi * k / steps), 1) for k in range(steps + 1)]
        out.append(path(S.poly_d(top + bottom), fill=colour, **S.ol(3.5)))
    elif kind == "spots":
        colour = spec[1]
        spots = [(-0.75, 0.35, 0.16), (-0.2, 0.72, 0.2), (0.3, 0.3, 0.15), (0.78, 0.7, 0.18), (0.05, 0.05, 0.1),
                 (-0.98, 0.85, 0.14), (1.0, 0.2, 0.12)]
        for k, (u, v, r) in enumerate(spots):
            blob = S.blob_pts(u, v, r, k + 3 * i, 22, 0.2, squash=1.6)
            out.append(path(S.smooth_d(wall.patch(blob)), fill=colour))
    return out


def _dense(pts, steps=6):
    out = []
    for a, b in zip(pts, pts[1:] + pts[:1]):
        for k in range(steps):
            t = k / steps
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def front(name, t):
    x, y = CX, 104
    if name == "bow":
        return [S.bow(x, y - 8, 92, "#ffffff", 4, knot=t.get("soft", "#ffd3e4"))]
    if name == "daisy":
        return [S.daisy(x, y, 74, "#ffffff", "#ffd23f", 4)]
    if name == "star":
        return [S.star(x, y, 84, "#ffd23f", 4)]
    if name == "panda":
        return [S.panda_face(x, y, 78, 4)]
    if name == "blossom":
        return [S.blossom(x, y, 72, "#ffb3cc", "#ff6f9c", 3.5)]
    return []


def cup(doc, kind, i):
    spec = _specs(kind)[i]
    t = THEMES[kind]
    wall = WALLS[spec.get("wall")]
    body = wall.outline()
    base = spec["base"]
    out = [S.path(S.poly_d(body), fill=base)]
    if spec.get("stripes"):
        out += pleats(wall, spec["stripes"], 14)
        out = out[:1] + [p.replace('fill-opacity="0.5"', "") for p in out[1:]]
    else:
        out += pleats(wall, darker(base, 0.25), 18)
    for p in spec["pattern"]:
        out += pattern(wall, p, i)
    out.append(path(S.poly_d(body), fill=S.hgrad(doc, "cup-shade")))
    out += front(spec.get("front"), t)
    out.append(path(S.poly_d(body), fill="none", **S.ol(LW)))
    style, colour = spec["rim"]
    out += rim(wall, style, colour)
    return out


draw = cup
