"""Frostings, 420 x 270, pivot (0.5, 0.35): the pivot (y = 175.5 from the top)
sits on the cake's top edge, so the wavy base from about y 150 to 262 covers
the top of the 360 px dome and the swirls rise above it."""

import math

import shapes as S
from palette import THEMES, darker, lighter, mix
from svgkit import OUTLINE, circle, ellipse, group, num, path

W, H = 420, 270
LW = 6
CX = 210


def tier_d(xl, xr, fb, ft, scallops, drip, wave=0.0):
    """One frosting tier: a rounded top and a scalloped bottom edge."""
    w, h = xr - xl, fb - ft
    parts = [f"M {num(xl)} {num(fb)} C {num(xl - 6)} {num(fb - h * 0.8)} {num(xl + w * 0.16)} {num(ft)} "
             f"{num(xl + w * 0.32)} {num(ft)} L {num(xr - w * 0.32)} {num(ft)} C {num(xr - w * 0.16)} {num(ft)} "
             f"{num(xr + 6)} {num(fb - h * 0.8)} {num(xr)} {num(fb)}"]
    step = w / scallops
    for i in range(scallops):
        xa = xr - step * i
        xb = xa - step
        dd = drip * (1.0 + wave * math.sin(i * 2.3 + 1))
        parts.append(f"Q {num((xa + xb) / 2)} {num(fb + dd)} {num(xb)} {num(fb)}")
    return " ".join(parts) + " Z"


def shade(doc, gid, colour):
    return doc.linear(gid, [(0, lighter(colour, 0.45)), (0.55, colour), (1, darker(colour, 0.12))])


def tier(doc, gid, colour, xl, xr, fb, ft, scallops=6, drip=16, wave=0.0, groove=True):
    d = tier_d(xl, xr, fb, ft, scallops, drip, wave)
    out = [path(d, fill=shade(doc, gid, colour), **S.ol(LW))]
    w = xr - xl
    out.append(S.shine(xl + w * 0.24, ft + (fb - ft) * 0.3, w * 0.09, (fb - ft) * 0.12, -20, "0.6"))
    if groove:
        out.append(path(f"M {num(xl + w * 0.12)} {num(fb - 4)} Q {num(CX)} {num(fb + 8)} {num(xr - w * 0.12)} "
                        f"{num(fb - 4)}", fill="none", stroke=darker(colour, 0.25), stroke_width=3,
                        stroke_linecap="round", opacity="0.4"))
    return out


def base(doc, colour, drip=20, scallops=8, top=150):
    return tier(doc, "base", colour, 26, 394, 240, top, scallops, drip, wave=0.35, groove=False)


def tip(colour, x, y, lean=0):
    d = (f"M {num(x - 30)} {num(y + 26)} C {num(x - 26)} {num(y)} {num(x + lean - 6)} {num(y - 14)} "
         f"{num(x + lean)} {num(y - 30)} C {num(x + 8)} {num(y - 6)} {num(x + 30)} {num(y + 2)} "
         f"{num(x + 30)} {num(y + 26)} Q {num(x)} {num(y + 34)} {num(x - 30)} {num(y + 26)} Z")
    return [path(d, fill=colour, **S.ol(LW)), S.shine(x - 10, y + 6, 6, 9, 20, "0.6")]


# ---------------------------------------------------------------- styles

def swirl(doc, a, b=None):
    b = b or a
    out = base(doc, a)
    out += tier(doc, "t2", b, 66, 354, 178, 96, 5, 16)
    out += tier(doc, "t3", a, 110, 310, 112, 46, 4, 14)
    out += tip(lighter(b, 0.2) if b == a else b, 210, 34, -4)
    return out


def softserve(doc, a, b=None):
    b = b or a
    out = base(doc, a, top=160)
    out += tier(doc, "t2", b, 80, 340, 190, 124, 5, 14)
    out += tier(doc, "t3", a, 110, 310, 138, 80, 4, 12)
    out += tier(doc, "t4", b, 140, 280, 92, 44, 3, 10)
    d = "M 170 52 C 170 20 200 8 226 10 C 250 12 262 -2 258 4 C 262 30 246 52 232 56 Q 200 64 170 52 Z"
    out += [path(d, fill=lighter(a, 0.2), **S.ol(LW)), S.shine(196, 30, 8, 12, 40, "0.6")]
    return out


def rosettes(doc, a, b=None):
    b = b or lighter(a, 0.3)
    out = base(doc, a, top=170)
    spots = [(86, 176, 44), (152, 166, 46), (222, 168, 46), (290, 170, 44), (120, 118, 44), (194, 112, 46),
             (268, 120, 44), (160, 66, 42), (234, 66, 42), (198, 28, 30)]
    for k, (x, y, r) in enumerate(spots):
        c = a if k % 2 == 0 else b
        out.append(circle(x, y, r, fill=shade(doc, f"ro{k % 2}", c), **S.ol(LW)))
        pts = []
        for j in range(50):
            t = j / 49
            ang = t * 3.4 * math.pi + k
            pts.append((x + math.cos(ang) * r * 0.78 * (1 - t * 0.8), y + math.sin(ang) * r * 0.78 * (1 - t * 0.8)))
        out.append(path(S.poly_d(pts, False), fill="none", stroke=darker(c, 0.22), stroke_width=3.5,
                        stroke_linecap="round", opacity="0.55"))
        out.append(S.shine(x - r * 0.4, y - r * 0.45, r * 0.18, r * 0.1, -30, "0.6"))
    return out


def cloud(doc, a, b=None, spots=None):
    puffs = [(60, 214, 42), (120, 206, 48), (190, 202, 52), (260, 204, 50), (334, 212, 44), (92, 160, 46),
             (162, 146, 56), (240, 146, 56), (312, 162, 46), (128, 102, 48), (206, 92, 58), (284, 106, 46),
             (170, 50, 44), (240, 52, 40), (206, 24, 22)]
    g = shade(doc, "cloud", a)
    out = [circle(x, y, r, fill=a, **dict(S.ol(LW * 2))) for x, y, r in puffs]
    out += [circle(x, y, r, fill=g) for x, y, r in puffs]
    if spots:
        for k, (x, y, r) in enumerate(((120, 200, 20), (262, 148, 18), (190, 92, 16), (318, 210, 14), (88, 150, 12))):
            out.append(path(S.smooth_d(S.blob_pts(x, y, r, k + 11, 14, 0.2)), fill=spots))
    for x, y, r in puffs:
        out.append(S.shine(x - r * 0.35, y - r * 0.45, r * 0.2, r * 0.1, -25, "0.55"))
    return out


def drip(doc, a, b=None):
    b = b or lighter(a, 0.4)
    out = base(doc, b, drip=12, top=160)
    # Glaze poured over, with long drips.
    pts = "M 40 232 C 30 190 80 142 210 140 C 340 142 390 190 380 232"
    drips = [(360, 252), (320, 228), (284, 262), (240, 232), (196, 258), (150, 226), (108, 256), (66, 234)]
    d = pts
    x_prev = 380
    for x, y in drips:
        d += f" Q {num((x_prev + x) / 2 + 6)} {num(y - 40)} {num(x + 10)} {num(y - 6)} Q {num(x)} {num(y + 6)} {num(x - 10)} {num(y - 6)}"
        x_prev = x - 10
    d += " Q 44 226 40 232 Z"
    out.append(path(d, fill=shade(doc, "glaze", a), **S.ol(LW)))
    out.append(S.shine(120, 168, 40, 9, -12, "0.55"))
    out += tier(doc, "t2", b, 130, 290, 150, 84, 4, 12)
    out += tip(b, 210, 70, -2)
    return out


def kisses(doc, a, b=None):
    b = b or lighter(a, 0.35)
    out = base(doc, a, top=178)
    rows = [(6, 206, 52, 58), (5, 152, 52, 56), (4, 100, 48, 54), (1, 56, 44, 50)]
    for r, (n, y, w, h) in enumerate(rows):
        span = (n - 1) * w * 1.05
        for k in range(n):
            x = CX - span / 2 + k * w * 1.05
            c = a if (k + r) % 2 == 0 else b
            d = (f"M {num(x - w / 2)} {num(y)} C {num(x - w / 2)} {num(y - h * 0.5)} {num(x - 4)} {num(y - h * 0.6)} "
                 f"{num(x + 2)} {num(y - h)} C {num(x + 6)} {num(y - h * 0.6)} {num(x + w / 2)} {num(y - h * 0.5)} "
                 f"{num(x + w / 2)} {num(y)} Q {num(x)} {num(y + 14)} {num(x - w / 2)} {num(y)} Z")
            out.append(path(d, fill=shade(doc, f"k{c[1:]}", c), **S.ol(LW)))
            out.append(path(f"M {num(x - w * 0.2)} {num(y - 6)} Q {num(x - w * 0.18)} {num(y - h * 0.5)} {num(x)} "
                            f"{num(y - h * 0.8)}", fill="none", stroke=darker(c, 0.2), stroke_width=3,
                            stroke_linecap="round", opacity="0.5"))
            out.append(S.shine(x - w * 0.26, y - h * 0.3, 5, 9, 15, "0.55"))
    return out


def petals(doc, a, b):
    """A piped flower: rings of petals round a middle (daisy / blossom)."""
    out = base(doc, a, top=170)
    for ring, (n, rx, ry, cy, pr) in enumerate(((10, 150, 62, 150, 44), (8, 92, 38, 130, 38))):
        for k in range(n):
            ang = math.pi * 2 * k / n + ring * 0.3
            x, y = CX + math.cos(ang) * rx, cy + math.sin(ang) * ry
            c = lighter(a, 0.5) if ring else "#ffffff"
            out.append(ellipse(x, y, pr, pr * 0.62, fill=c, **S.ol(LW - 1),
                               transform=f"rotate({num(math.degrees(ang))} {num(x)} {num(y)})"))
    out.append(ellipse(CX, 124, 44, 30, fill=b, **S.ol(LW)))
    out.append(S.shine(CX - 14, 114, 12, 6, -20))
    return out


def heart_top(doc, a, b):
    out = swirl(doc, b)[:-2]
    out[-3:] = []
    pts = S.transform_pts(S.heart_pts(50), CX, 70, 150)
    out.append(path(S.poly_d(pts), fill=shade(doc, "heart", a), **S.ol(LW)))
    out.append(S.shine(CX - 32, 48, 14, 8, -35, "0.7"))
    return out


def hat(doc, a, b):
    out = base(doc, a)
    out += tier(doc, "t2", lighter(a, 0.15), 80, 340, 176, 120, 5, 14)
    d = "M 130 130 C 170 110 188 60 216 10 C 222 36 240 60 262 84 C 252 80 246 88 252 96 C 270 112 286 122 290 130 Q 210 150 130 130 Z"
    out.append(path(d, fill=shade(doc, "hat", a), **S.ol(LW)))
    out.append(path("M 136 128 Q 210 148 286 128 L 284 112 Q 210 132 140 112 Z", fill=b, **S.ol(LW - 1)))
    out.append(S.star(CX, 84, 30, "#ffe066", 3))
    return out


def star_top(doc, a, b):
    out = swirl(doc, b)[:-5]
    out.append(S.star(CX, 82, 170, a, LW, inner=0.55, round_=0.1))
    return out


def panda_top(doc, a, b):
    out = []
    for sx in (-1, 1):
        out.append(circle(CX + sx * 112, 70, 38, fill=b, **S.ol(LW)))
    out += cloud(doc, a)
    for sx in (-1, 1):
        out.append(ellipse(CX + sx * 58, 140, 30, 40, fill=b, transform=f"rotate({sx * 28} {CX + sx * 58} 140)"))
        out.append(circle(CX + sx * 54, 134, 11, fill="#ffffff"))
        out.append(circle(CX + sx * 56, 136, 5, fill=b))
        out.append(ellipse(CX + sx * 100, 190, 20, 11, fill="#ffb3cc", fill_opacity="0.8"))
    out.append(ellipse(CX, 182, 18, 12, fill=b))
    out.append(path(f"M {CX - 18} 206 Q {CX} 220 {CX + 18} 206", fill="none", stroke=b, stroke_width=5,
                    stroke_linecap="round"))
    return out


STYLES = dict(swirl=swirl, softserve=softserve, rosettes=rosettes, cloud=cloud, drip=drip, kisses=kisses,
              petals=petals, heart=heart_top, hat=hat, star=star_top, panda=panda_top)


def _specs(kind):
    t = THEMES[kind]
    if kind == 0:
        return [("swirl", t["main"], None), ("rosettes", t["peach"], "#ffe4d2"), ("cloud", "#fff6fa", None),
                ("drip", "#f0483e", t["soft"]), ("swirl", "#ffffff", t["main"]), ("softserve", t["extra"], None),
                ("kisses", t["cream"], t["soft"]), ("heart", t["accent"], "#fff0f6")]
    if kind == 1:
        return [("cloud", "#ffffff", "spots"), ("swirl", "#a8e08a", None), ("rosettes", "#ffe27a", "#fff3b8"),
                ("drip", "#8a5530", "#fff8e6"), ("swirl", "#ffffff", "#8fd86a"), ("softserve", "#fff3d6", None),
                ("petals", "#fffdf4", "#ffd23f"), ("kisses", t["sky"], "#ffffff")]
    if kind == 2:
        return [("hat", t["main"], t["lime"]), ("swirl", t["lime"], None), ("drip", t["night"], t["soft"]),
                ("swirl", t["main"], t["lime"]), ("rosettes", t["orange"], "#ffc27a"), ("cloud", t["soft"], None),
                ("kisses", t["teal"], "#b8fff0"), ("softserve", t["pink"], t["main"])]
    if kind == 3:
        return [("star", t["yellow"], t["main"]), ("swirl", t["main"], None), ("swirl", "#ffffff", t["red"]),
                ("rosettes", t["orange"], "#ffd0a0"), ("drip", "#7a4a2a", t["sky"]), ("cloud", t["sky"], None),
                ("kisses", t["red"], "#ffffff"), ("softserve", "#fff3d6", t["orange"])]
    return [("panda", "#ffffff", t["black"]), ("swirl", "#a8d86a", None), ("petals", t["pink"], t["blossom"]),
            ("rosettes", t["pink"], "#ffe0ea"), ("swirl", "#ffffff", "#5a5060"), ("drip", "#7cc86a", "#f4ffe8"),
            ("kisses", t["blossom"], "#ffffff"), ("softserve", t["cream"], "#d8f0c0")]


def frosting(doc, kind, i):
    style, a, b = _specs(kind)[i]
    if style == "cloud":
        return cloud(doc, a, spots="#3b3340" if b == "spots" else None)
    return STYLES[style](doc, a, b)


draw = frosting
