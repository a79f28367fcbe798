"""Plates and cake stands seen from slightly above, 620 x 150 (pivot in the
middle). Each plate is a top-down outline (unit coordinates) squashed into
the ellipse the cup stands on, with its edge shown as a darker band below and
motifs round the rim. The cup's bottom lands 30 px above the picture's middle."""

import math

import shapes as S
from palette import THEMES, darker, lighter
from svgkit import OUTLINE, circle, ellipse, group, line, num, path, rect

W, H = 620, 150
LW = 6
CX = 310


def radius(shape, a):
    if shape == "scallop":
        return 0.95 + 0.05 * abs(math.cos(9 * a))
    if shape == "flower":
        return 0.84 + 0.16 * abs(math.cos(3 * a))
    if shape == "star":
        return 0.8 + 0.2 * math.cos(5 * (a + math.pi / 2))
    if shape == "lobed":
        return 0.9 + 0.1 * abs(math.cos(4 * a))
    if shape == "cloud":
        return 0.9 + 0.1 * abs(math.cos(3.5 * a + 0.3))
    if shape == "square":
        c, s = abs(math.cos(a)), abs(math.sin(a))
        return 1 / (c ** 5 + s ** 5) ** 0.2
    return 1.0


def unit_outline(shape, steps=120):
    if shape == "heart":
        return [(x * 2.1, y * 2.1 - 0.02) for x, y in S.heart_pts(steps)]
    return [(radius(shape, 2 * math.pi * i / steps) * math.cos(2 * math.pi * i / steps),
             radius(shape, 2 * math.pi * i / steps) * math.sin(2 * math.pi * i / steps)) for i in range(steps)]


class Plate:
    def __init__(self, stand=False):
        self.rx, self.ry = 296, (38 if stand else 46)
        self.cy = 46 if stand else 54
        self.edge = 10 if stand else 13

    def map(self, pts, k=1.0, dy=0.0):
        return [(CX + x * k * self.rx, self.cy + y * k * self.ry + dy) for x, y in pts]


def _motif(name, colour, s, lw=3):
    if name == "heart":
        return S.heart(0, 0, s, colour, lw)
    if name == "star":
        return S.star(0, 0, s * 1.1, colour, lw)
    if name == "dot":
        return circle(0, 0, s * 0.3, fill=colour)
    if name == "daisy":
        return S.daisy(0, 0, s, colour, "#ffd23f", lw)
    if name == "strawberry":
        return S.strawberry(0, 0, s, lw=lw)
    if name == "pumpkin":
        return S.pumpkin(0, 0, s, lw=lw)
    if name == "moon":
        return S.moon(0, 0, s, colour, lw)
    if name == "potion":
        return S.bottle_mini(0, 0, s * 1.2, lw=lw)
    if name == "rocket":
        return S.rocket(0, 0, s * 1.3, lw=lw, rot=30)
    if name == "blossom":
        return S.blossom(0, 0, s, colour, "#ff6f9c", lw - 0.5)
    if name == "leaf":
        return path(f"M {-s*.5} 0 Q 0 {-s*.4} {s*.5} 0 Q 0 {s*.4} {-s*.5} 0 Z", fill=colour, **S.ol(lw))
    raise KeyError(name)


def rim_motifs(plate, name, colour, count, s, shape, k=0.85):
    """Motifs along the front of the rim (the back is hidden by the cup)."""
    out = []
    count = max(5, count // 2 + 1)
    for i in range(count):
        a = math.radians(-12 + 204 * i / (count - 1))
        r = radius(shape, a) * k if shape != "heart" else k
        x, y = CX + math.cos(a) * r * plate.rx, plate.cy + math.sin(a) * r * plate.ry
        out.append(group([_motif(name, colour, s * 1.45)], f"translate({num(x)},{num(y)}) scale(1,0.72)"))
    return out


def stand_base(colour, dark):
    out = [ellipse(CX, 134, 110, 13, fill=dark, **S.ol(LW)),
           ellipse(CX, 128, 110, 13, fill=colour, **S.ol(LW)),
           path(f"M {CX - 36} 126 Q {CX - 20} 104 {CX - 26} 82 L {CX + 26} 82 Q {CX + 20} 104 {CX + 36} 126 Z",
                fill=colour, **S.ol(LW)),
           rect(CX - 22, 92, 8, 26, r=4, fill="#ffffff", fill_opacity="0.45")]
    return out


def plate(doc, kind, i):
    spec = _specs(kind)[i]
    shape = spec.get("shape", "round")
    stand = spec.get("stand", False)
    p = Plate(stand)
    base = spec["base"]
    side = spec.get("side", darker(base, 0.22))
    out = []
    if stand:
        out += stand_base(base, side)
    unit = unit_outline(shape)
    top = p.map(unit)
    under = p.map(unit, dy=p.edge)
    lowest = max(y for _, y in under)
    if lowest > H - 4:
        under = [(x, y - (lowest - H + 4)) for x, y in under]
    out.append(path(S.poly_d(under), fill=side, **S.ol(LW)))
    out.append(path(S.poly_d(top), fill=base, **S.ol(LW)))
    out += surface(doc, p, spec, shape, unit)
    out.append(path(S.poly_d(top), fill=doc.linear("plate-sheen", [(0, "#ffffff", "0.35"), (0.5, "#ffffff", "0"),
                                                                   (1, "#2a1838", "0.08")])))
    out.append(S.shine(CX - 200, p.cy - 16, 40, 6, -6, "0.6"))
    return out


def surface(doc, p, spec, shape, unit):
    base = spec["base"]
    out = []
    pat = spec.get("pattern")
    if pat == "wood":
        for k in (0.82, 0.62, 0.42):
            out.append(path(S.poly_d(p.map(unit, k)), fill="none", stroke=darker(base, 0.2), stroke_width=3.5))
        out.append(path(S.poly_d(p.map(unit, 0.2)), fill=darker(base, 0.1)))
    if pat == "slats":
        for k in range(-4, 5):
            y = p.cy + k * p.ry * 0.2
            half = p.rx * math.sqrt(max(0, 1 - (k * 0.2) ** 2)) * 0.98
            if k != -4:
                out.append(line(CX - half, y, CX + half, y, stroke=darker(base, 0.25), stroke_width=3))
    if pat == "pitch":
        w = spec["second"]
        out.append(path(S.poly_d(p.map(unit, 0.86)), fill="none", stroke=w, stroke_width=4))
        out.append(line(CX, p.cy - p.ry * 0.86, CX, p.cy + p.ry * 0.86, stroke=w, stroke_width=4))
        out.append(ellipse(CX, p.cy, 60, 12, fill="none", stroke=w, stroke_width=4))
    if pat == "gingham":
        cells = 14
        inside = p.map(unit, 0.98)
        for r in range(-4, 4):
            for c in range(-cells // 2, cells // 2):
                if (r + c) % 2:
                    continue
                x0, x1 = CX + c * p.rx / 7, CX + (c + 1) * p.rx / 7
                y0, y1 = p.cy + r * p.ry / 4, p.cy + (r + 1) * p.ry / 4
                cut = S.clip_convex([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], inside)
                if len(cut) > 2:
                    out.append(path(S.poly_d(cut), fill=spec["second"], fill_opacity="0.55"))
    if pat == "spots":
        inside = p.map(unit, 0.97)
        for k, (u, v, r) in enumerate(((-0.7, 0.3, 0.16), (0.55, 0.45, 0.18), (-0.2, 0.7, 0.12), (0.85, -0.1, 0.1),
                                       (-0.92, -0.15, 0.1), (0.2, 0.8, 0.1))):
            blob = p.map(S.blob_pts(u, v, r, k + 5, 20, 0.2, squash=1.8))
            cut = S.clip_convex(blob, inside)
            if len(cut) > 2:
                out.append(path(S.poly_d(cut), fill=spec["second"]))
    if pat == "radial":
        n = 24
        for k in range(0, n, 2):
            a0, a1 = 2 * math.pi * k / n, 2 * math.pi * (k + 1) / n
            wedge = [(math.cos(a0), math.sin(a0)), (math.cos(a1), math.sin(a1)),
                     (0.72 * math.cos(a1), 0.72 * math.sin(a1)), (0.72 * math.cos(a0), 0.72 * math.sin(a0))]
            out.append(path(S.poly_d(p.map([(x * 0.99, y * 0.99) for x, y in wedge])), fill=spec["second"]))
    if pat == "lace":
        for k in range(28):
            a = 2 * math.pi * k / 28
            x, y = CX + math.cos(a) * 0.9 * p.rx, p.cy + math.sin(a) * 0.9 * p.ry
            out.append(ellipse(x, y, 7, 3.5, fill=darker(base, 0.15)))
    # The well in the middle.
    well = spec.get("well")
    if well:
        out.append(path(S.poly_d(p.map(unit, 0.7)), fill=well, **S.ol(3.5, darker(base, 0.35))))
    motif = spec.get("motif")
    if motif:
        name, colour, count, s = motif
        out += rim_motifs(p, name, colour, count, s, shape)
    return out


def _specs(kind):
    t = THEMES[kind]
    if kind == 0:
        return [
            dict(base=t["soft"], side=t["main"], stand=True, shape="scallop", well="#ffffff", motif=("heart", t["main"], 14, 26)),
            dict(base=t["peach"], shape="heart", well=lighter(t["peach"], 0.4), motif=("dot", "#ffffff", 16, 22)),
            dict(base="#ffffff", shape="scallop", pattern="lace", well=t["soft"]),
            dict(base=t["extra"], shape="flower", well=lighter(t["extra"], 0.45), motif=("heart", "#ffffff", 12, 24)),
            dict(base=t["gold"], side="#e0a83a", stand=True, well=t["soft"], motif=("dot", "#ffffff", 18, 20)),
            dict(base="#f0483e", well=lighter("#f0483e", 0.55), motif=("dot", "#ffffff", 20, 24)),
            dict(base=t["mint"], shape="scallop", well="#ffffff", motif=("strawberry", None, 12, 30)),
            dict(base=t["main"], shape="cloud", well="#ffffff", motif=("heart", t["deep"], 12, 22)),
        ]
    if kind == 1:
        return [
            dict(base=t["main"], stand=True, shape="scallop", well="#ffffff", motif=("daisy", "#ffffff", 12, 30)),
            dict(base="#e8b878", side="#a8703a", pattern="wood"),
            dict(base="#ffffff", side="#d9d4dc", pattern="spots", second=t["spot"]),
            dict(base=t["yellow"], shape="flower", well="#ffffff", motif=("dot", t["main"], 14, 22)),
            dict(base="#ffffff", pattern="gingham", second=t["red"], side="#e8c8c0"),
            dict(base=t["main"], shape="scallop", well=t["soft"], motif=("dot", "#ffffff", 20, 24)),
            dict(base=t["sky"], well="#ffffff", motif=("daisy", "#ffffff", 12, 28)),
            dict(base=t["soft"], shape="square", side=t["main"], well="#ffffff", motif=("leaf", t["main"], 14, 24)),
        ]
    if kind == 2:
        return [
            dict(base=t["main"], side=t["deep"], stand=True, well=t["soft"], motif=("star", t["star"], 12, 26)),
            dict(base=t["night"], shape="star", well=lighter(t["night"], 0.2), motif=("dot", t["star"], 15, 20)),
            dict(base=t["lime"], shape="scallop", well="#ffffff", motif=("dot", t["main"], 20, 24)),
            dict(base="#3b3340", side="#241e2a", well="#5a4e64", motif=("pumpkin", None, 10, 30)),
            dict(base=t["soft"], shape="flower", well="#ffffff", motif=("moon", t["main"], 12, 26)),
            dict(base=t["night"], pattern="radial", second=t["deep"], well=t["main"], motif=("star", t["star"], 10, 22)),
            dict(base=t["teal"], stand=True, well="#e0fff8", motif=("potion", None, 10, 30)),
            dict(base=t["orange"], shape="lobed", side="#d06a1a", well=lighter(t["orange"], 0.4)),
        ]
    if kind == 3:
        return [
            dict(base=t["main"], side=t["deep"], stand=True, well="#ffffff", motif=("star", t["yellow"], 12, 26)),
            dict(base=t["green"], shape="square", pattern="pitch", second="#ffffff"),
            dict(base=t["red"], shape="star", well=lighter(t["red"], 0.5), motif=("dot", "#ffffff", 15, 20)),
            dict(base=t["orange"], well="#ffffff", motif=("dot", t["main"], 20, 24)),
            dict(base=t["navy"], well=t["sky"], motif=("rocket", None, 10, 30)),
            dict(base=t["yellow"], shape="scallop", well="#ffffff", motif=("star", t["red"], 12, 24)),
            dict(base="#ffffff", pattern="radial", second=t["main"], well=t["sky"]),
            dict(base=t["sky"], shape="cloud", well="#ffffff", motif=("star", "#ffffff", 12, 24)),
        ]
    return [
        dict(base=t["main"], side=t["deep"], stand=True, well=t["cream"], motif=("blossom", t["pink"], 12, 28)),
        dict(base="#c8e08a", shape="square", side="#8fb050", pattern="slats"),
        dict(base=t["pink"], shape="flower", well="#ffffff", motif=("dot", "#ffffff", 14, 22)),
        dict(base="#ffffff", side="#d9d4dc", pattern="spots", second=t["black"]),
        dict(base=t["jade"], well=lighter(t["jade"], 0.5), motif=("blossom", "#ffffff", 12, 26)),
        dict(base=t["black"], side="#221c26", well="#4e4656", motif=("blossom", t["pink"], 12, 26)),
        dict(base=t["cream"], shape="scallop", well="#ffffff", motif=("leaf", t["main"], 14, 26)),
        dict(base=t["red"], shape="square", side="#a83020", well="#ffd36e"),
    ]


draw = plate
