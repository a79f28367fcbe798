"""Flag cards: simplified national flags on a rounded card with a dark soft outline.

Every flag is drawn from plain geometry in this file. Shapes that reach the card's
edge are clipped by hand against the rounded card (a convex polygon), since the
game's rasteriser has no clipping paths.
"""

import math

WIDTH, HEIGHT = 320, 220
OUTLINE = "#3b2a4a"
# the card: x, y, width, height, corner radius
CX, CY, CW, CH, CR = 5, 4, 310, 204, 24
X1, Y1 = CX + CW, CY + CH
MX, MY = CX + CW / 2, CY + CH / 2


def _num(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def _pts(points):
    return " ".join(f"{_num(x)},{_num(y)}" for x, y in points)


def _card_polygon(grow=1.5, steps=10):
    """The rounded card as a clockwise polygon, a little larger so the outline hides the edge."""
    x0, y0, x1, y1, r = CX - grow, CY - grow, X1 + grow, Y1 + grow, CR + grow
    pts = []
    for (cx, cy, a0) in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0),
                         (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(steps + 1):
            a = math.radians(a0 + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


CLIP = _card_polygon()


def clip(poly, clip_poly=CLIP):
    """Sutherland-Hodgman clipping of a polygon against a convex clockwise polygon."""
    out = list(poly)
    n = len(clip_poly)
    for i in range(n):
        ax, ay = clip_poly[i]
        bx, by = clip_poly[(i + 1) % n]

        def inside(p):
            return (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax) >= 0

        def cross(p, q):
            dx1, dy1 = q[0] - p[0], q[1] - p[1]
            dx2, dy2 = bx - ax, by - ay
            den = dx1 * dy2 - dy1 * dx2
            t = ((ax - p[0]) * dy2 - (ay - p[1]) * dx2) / den
            return (p[0] + t * dx1, p[1] + t * dy1)

        src, out = out, []
        if not src:
            break
        prev = src[-1]
        for cur in src:
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
            prev = cur
    return out


class Flag:
    def __init__(self):
        self.items = []

    def poly(self, points, fill, do_clip=True, **extra):
        if do_clip:
            points = clip(points)
        if len(points) >= 3:
            attrs = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in extra.items())
            self.items.append(f'<polygon points="{_pts(points)}" fill="{fill}"{attrs}/>')

    def rect(self, x, y, w, h, fill):
        self.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], fill)

    def field(self, fill):
        self.items.append(f'<rect x="{CX}" y="{CY}" width="{CW}" height="{CH}" rx="{CR}" '
                          f'ry="{CR}" fill="{fill}"/>')

    def hstripes(self, colours, weights=None):
        weights = weights or [1] * len(colours)
        total, y = sum(weights), CY
        self.field(colours[0])
        for c, w in zip(colours, weights):
            h = CH * w / total
            if y > CY:
                self.rect(CX - 2, y, CW + 4, h + (2 if y + h < Y1 - 1 else 0), c)
            y += h

    def vstripes(self, colours, weights=None):
        weights = weights or [1] * len(colours)
        total, x = sum(weights), CX
        self.field(colours[0])
        for c, w in zip(colours, weights):
            wd = CW * w / total
            if x > CX:
                self.rect(x, CY - 2, wd + (2 if x + wd < X1 - 1 else 0), CH + 4, c)
            x += wd

    def band(self, p, q, width, fill, do_clip=True):
        """A straight band of the given width from p to q (ends cut square)."""
        dx, dy = q[0] - p[0], q[1] - p[1]
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln * width / 2, dx / ln * width / 2
        self.poly([(p[0] + nx, p[1] + ny), (q[0] + nx, q[1] + ny),
                   (q[0] - nx, q[1] - ny), (p[0] - nx, p[1] - ny)], fill, do_clip)

    def circle(self, cx, cy, r, fill, **extra):
        attrs = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in extra.items())
        self.items.append(f'<circle cx="{_num(cx)}" cy="{_num(cy)}" r="{_num(r)}" '
                          f'fill="{fill}"{attrs}/>')

    def ellipse(self, cx, cy, rx, ry, fill):
        self.items.append(f'<ellipse cx="{_num(cx)}" cy="{_num(cy)}" rx="{_num(rx)}" '
                          f'ry="{_num(ry)}" fill="{fill}"/>')

    def star(self, cx, cy, r, fill, points=5, inner=0.382, angle=-90):
        pts = []
        for i in range(points * 2):
            a = math.radians(angle + 180 * i / points)
            rr = r if i % 2 == 0 else r * inner
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.poly(pts, fill, do_clip=False)

    def raw(self, text):
        self.items.append(text)

    def svg(self, name):
        gid = f"{name}_shine"
        return "\n".join([
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}">',
            "<defs>",
            f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="0%" y2="100%">',
            '<stop offset="0%" stop-color="#ffffff" stop-opacity="0.38"/>',
            '<stop offset="45%" stop-color="#ffffff" stop-opacity="0.06"/>',
            '<stop offset="100%" stop-color="#000000" stop-opacity="0.10"/>',
            "</linearGradient>",
            "</defs>",
            # soft shadow under the card
            f'<rect x="{CX}" y="{CY + 6}" width="{CW}" height="{CH}" rx="{CR}" ry="{CR}" '
            f'fill="{OUTLINE}" opacity="0.3"/>',
            *self.items,
            # highlight over the whole card and a thin light line along the top edge
            f'<rect x="{CX}" y="{CY}" width="{CW}" height="{CH}" rx="{CR}" ry="{CR}" '
            f'fill="url(#{gid})"/>',
            f'<path d="M {CX + 20} {CY + 3.5} L {X1 - 20} {CY + 3.5}" stroke="#ffffff" '
            f'stroke-width="2.5" stroke-linecap="round" opacity="0.5" fill="none"/>',
            f'<rect x="{CX}" y="{CY}" width="{CW}" height="{CH}" rx="{CR}" ry="{CR}" '
            f'fill="none" stroke="{OUTLINE}" stroke-width="6"/>',
            "</svg>", ""])


# ---------------------------------------------------------------- pieces

def union_jack(f, x0, y0, w, h):
    """The British flag in the box (x0, y0, w, h); the box is clipped to the card."""
    box = [(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)]
    inner = clip(box)   # box meets the card edge: clip to both

    def boxed(points, fill):
        pts = clip(points, inner if inner else box)
        if len(pts) >= 3:
            f.poly(pts, fill, do_clip=False)

    def bandb(p, q, width, fill):
        dx, dy = q[0] - p[0], q[1] - p[1]
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln * width / 2, dx / ln * width / 2
        boxed([(p[0] + nx, p[1] + ny), (q[0] + nx, q[1] + ny),
               (q[0] - nx, q[1] - ny), (p[0] - nx, p[1] - ny)], fill)

    boxed(box, "#012169")
    s = h / 30
    a, b = (x0, y0), (x0 + w, y0 + h)
    c, d = (x0 + w, y0), (x0, y0 + h)
    bandb(a, b, 6 * s, "#ffffff")
    bandb(c, d, 6 * s, "#ffffff")
    bandb(a, b, 2 * s, "#C8102E")
    bandb(c, d, 2 * s, "#C8102E")
    mx, my = x0 + w / 2, y0 + h / 2
    boxed([(mx - 5 * s, y0), (mx + 5 * s, y0), (mx + 5 * s, y0 + h), (mx - 5 * s, y0 + h)], "#ffffff")
    boxed([(x0, my - 5 * s), (x0 + w, my - 5 * s), (x0 + w, my + 5 * s), (x0, my + 5 * s)], "#ffffff")
    boxed([(mx - 3 * s, y0), (mx + 3 * s, y0), (mx + 3 * s, y0 + h), (mx - 3 * s, y0 + h)], "#C8102E")
    boxed([(x0, my - 3 * s), (x0 + w, my - 3 * s), (x0 + w, my + 3 * s), (x0, my + 3 * s)], "#C8102E")


def maple_leaf(cx, cy, s):
    right = [(0.16, -0.70), (0.33, -0.80), (0.25, -0.22), (0.48, -0.50), (0.55, -0.36),
             (0.88, -0.44), (0.77, -0.13), (0.96, -0.02), (0.58, 0.32), (0.65, 0.50),
             (0.12, 0.42), (0.05, 0.95)]
    pts = [(0, -1.0)] + right + [(-x, y) for x, y in reversed(right)]
    return [(cx + x * s, cy + y * s) for x, y in pts]


# ---------------------------------------------------------------- flags

def flag_us(f):
    reds = "#B22234"
    f.field("#ffffff")
    sh = CH / 13
    for i in range(0, 13, 2):
        f.rect(CX - 2, CY + i * sh - (2 if i == 0 else 0), CW + 4, sh + (2 if i in (0, 12) else 0), reds)
    cw, chh = CW * 0.42, sh * 7
    f.rect(CX - 2, CY - 2, cw + 2, chh + 2, "#3C3B6E")
    rows = 5
    for r in range(rows):
        n = 6 if r % 2 == 0 else 5
        y = CY + chh * (r + 0.75) / (rows + 0.5)
        for i in range(n):
            x = CX + cw * ((i + (0.5 if r % 2 else 0)) + 0.75) / 6.5
            f.circle(x, y, 5, "#ffffff")


def flag_gb(f):
    f.field("#012169")
    union_jack(f, CX - 2, CY - 2, CW + 4, CH + 4)


def flag_ca(f):
    f.vstripes(["#D80621", "#ffffff", "#D80621"], [1, 2, 1])
    f.poly(maple_leaf(MX, MY - 2, 68), "#D80621", do_clip=False)


def flag_au(f):
    f.field("#012169")
    union_jack(f, CX - 2, CY - 2, CW / 2 + 2, CH / 2 + 2)
    w = "#ffffff"
    f.star(CX + CW * 0.25, CY + CH * 0.76, 30, w, points=7, inner=0.45)
    for (u, v, r) in ((0.75, 0.16, 15), (0.62, 0.45, 15), (0.87, 0.39, 15), (0.75, 0.84, 16)):
        f.star(CX + CW * u, CY + CH * v, r, w, points=7, inner=0.45)
    f.star(CX + CW * 0.81, CY + CH * 0.57, 8, w, points=5)


def flag_fr(f):
    f.vstripes(["#0055A4", "#ffffff", "#EF4135"])


def flag_be(f):
    f.vstripes(["#1a1a1a", "#FDDA24", "#EF3340"])


def flag_ch(f):
    f.field("#DA291C")
    a, t = 62, 19
    f.rect(MX - t, MY - a, 2 * t, 2 * a, "#ffffff")
    f.rect(MX - a, MY - t, 2 * a, 2 * t, "#ffffff")


def flag_de(f):
    f.hstripes(["#1a1a1a", "#DD0000", "#FFCE00"])


def flag_at(f):
    f.hstripes(["#C8102E", "#ffffff", "#C8102E"])


def flag_it(f):
    f.vstripes(["#009246", "#ffffff", "#CE2B37"])


def flag_es(f):
    f.hstripes(["#AA151B", "#F1BF00", "#AA151B"], [1, 2, 1])
    # simplified coat of arms: a quartered shield under a crown, between two pillars
    x, y = CX + CW * 0.34, MY + 4
    for px in (x - 44, x + 44):
        f.rect(px - 6, y - 30, 12, 62, "#ffffff")
        f.rect(px - 9, y - 36, 18, 7, "#C8102E")
        f.rect(px - 9, y + 30, 18, 7, "#C8102E")
    f.raw(f'<path d="M {_num(x - 30)} {_num(y - 28)} L {_num(x + 30)} {_num(y - 28)} '
          f'L {_num(x + 30)} {_num(y + 10)} Q {_num(x + 30)} {_num(y + 40)} {_num(x)} {_num(y + 42)} '
          f'Q {_num(x - 30)} {_num(y + 40)} {_num(x - 30)} {_num(y + 10)} Z" fill="#C8102E" '
          f'stroke="#7a4a12" stroke-width="2.5"/>')
    f.rect(x, y - 27, 29, 26, "#ffffff")
    f.rect(x - 29, y - 1, 29, 26, "#ffd83d")
    f.circle(x, y + 6, 6, "#2b59c3")
    f.raw(f'<path d="M {_num(x - 26)} {_num(y - 31)} L {_num(x - 28)} {_num(y - 50)} '
          f'L {_num(x - 13)} {_num(y - 41)} L {_num(x)} {_num(y - 56)} L {_num(x + 13)} {_num(y - 41)} '
          f'L {_num(x + 28)} {_num(y - 50)} L {_num(x + 26)} {_num(y - 31)} Z" fill="#F1BF00" '
          f'stroke="#7a4a12" stroke-width="2.5" stroke-linejoin="round"/>')


def flag_mx(f):
    f.vstripes(["#006847", "#ffffff", "#CE1126"])
    # simplified emblem: an eagle on a cactus inside a green wreath
    f.raw(f'<path d="M {MX - 38} {MY - 6} A 38 38 0 0 0 {MX + 38} {MY - 6}" fill="none" '
          f'stroke="#2e7d32" stroke-width="7" stroke-linecap="round"/>')
    f.ellipse(MX - 20, MY + 22, 10, 5, "#2e7d32")
    f.ellipse(MX + 20, MY + 22, 10, 5, "#2e7d32")
    f.rect(MX - 4, MY + 4, 8, 26, "#4e9a3a")
    f.ellipse(MX - 8, MY + 10, 7, 11, "#4e9a3a")
    f.ellipse(MX + 8, MY + 12, 6, 9, "#4e9a3a")
    f.raw(f'<path d="M {MX - 30} {MY - 28} Q {MX - 12} {MY - 34} {MX - 6} {MY - 18} '
          f'Q {MX + 8} {MY - 40} {MX + 30} {MY - 30} Q {MX + 20} {MY - 12} {MX + 8} {MY - 8} '
          f'L {MX + 10} {MY + 6} L {MX - 8} {MY + 6} L {MX - 6} {MY - 8} '
          f'Q {MX - 22} {MY - 12} {MX - 30} {MY - 28} Z" fill="#8C5A2B"/>')
    f.circle(MX - 2, MY - 26, 7, "#8C5A2B")
    f.raw(f'<path d="M {MX + 3} {MY - 28} L {MX + 11} {MY - 25} L {MX + 3} {MY - 22} Z" fill="#f2b233"/>')


def flag_br(f):
    f.field("#009C3B")
    f.poly([(MX, CY + 22), (X1 - 24, MY), (MX, Y1 - 22), (CX + 24, MY)], "#FFDF00", do_clip=False)
    r = 52
    f.circle(MX, MY, r, "#002776")
    disc = [(MX + r * math.cos(a), MY + r * math.sin(a))
            for a in [2 * math.pi * i / 48 for i in range(48)]]
    # the white band: between two arcs of a larger circle centred below
    bx, by, br = MX - 20, MY + 120, 130
    outer = [(bx + (br + 5) * math.cos(a), by + (br + 5) * math.sin(a))
             for a in [math.radians(-150 + 120 * i / 40) for i in range(41)]]
    inner = [(bx + (br - 9) * math.cos(a), by + (br - 9) * math.sin(a))
             for a in [math.radians(-30 - 120 * i / 40) for i in range(41)]]
    band = clip(outer + inner, disc)
    f.poly(band, "#ffffff", do_clip=False)
    for (u, v) in ((-22, 22), (-8, 30), (10, 24), (24, 14), (2, 38), (18, 34), (-30, 8)):
        f.circle(MX + u, MY + v, 2.6, "#ffffff")


def flag_pt(f):
    f.vstripes(["#006600", "#FF0000"], [2, 3])
    x, y = CX + CW * 0.4, MY
    f.circle(x, y, 40, "none", stroke="#FFE000", stroke_width="8")
    f.band((x - 42, y), (x + 42, y), 5, "#FFE000", do_clip=False)
    f.raw(f'<path d="M {_num(x - 22)} {y - 25} L {_num(x + 22)} {y - 25} L {_num(x + 22)} {y + 6} '
          f'Q {_num(x + 22)} {y + 28} {_num(x)} {y + 30} Q {_num(x - 22)} {y + 28} {_num(x - 22)} {y + 6} Z" '
          f'fill="#FF0000"/>')
    f.raw(f'<path d="M {_num(x - 14)} {y - 17} L {_num(x + 14)} {y - 17} L {_num(x + 14)} {y + 4} '
          f'Q {_num(x + 14)} {y + 19} {_num(x)} {y + 21} Q {_num(x - 14)} {y + 19} {_num(x - 14)} {y + 4} Z" '
          f'fill="#ffffff"/>')
    for (u, v) in ((0, -8), (-7, 1), (7, 1), (0, 1), (0, 10)):
        f.circle(x + u, y + v, 3, "#003399")


def flag_nl(f):
    f.hstripes(["#AE1C28", "#ffffff", "#21468B"])


def flag_se(f):
    f.field("#006AA7")
    u = CW / 16
    v = CH / 10
    f.rect(CX + 5 * u, CY - 2, 2 * u, CH + 4, "#FECC00")
    f.rect(CX - 2, CY + 4 * v, CW + 4, 2 * v, "#FECC00")


def flag_pl(f):
    f.hstripes(["#ffffff", "#DC143C"])


def flag_ru(f):
    f.hstripes(["#ffffff", "#0039A6", "#D52B1E"])


def flag_ua(f):
    f.hstripes(["#0057B7", "#FFD700"])


def flag_tr(f):
    f.field("#E30A17")
    g = CH
    ox = CX + 0.5 * g
    f.circle(ox, MY, 0.25 * g, "#ffffff")
    f.circle(ox + 0.0625 * g, MY, 0.2 * g, "#E30A17")
    f.star(ox + 0.375 * g, MY, 0.125 * g, "#ffffff", angle=180)


def flag_il(f):
    f.field("#ffffff")
    b = "#0038B8"
    f.rect(CX - 2, CY + CH * 0.1, CW + 4, CH * 0.15, b)
    f.rect(CX - 2, CY + CH * 0.75, CW + 4, CH * 0.15, b)
    r = 36
    for a0 in (-90, 90):
        pts = [(MX + r * math.cos(math.radians(a0 + 120 * i)),
                MY + r * math.sin(math.radians(a0 + 120 * i))) for i in range(3)]
        f.raw(f'<polygon points="{_pts(pts)}" fill="none" stroke="{b}" stroke-width="7" '
              f'stroke-linejoin="miter"/>')


def flag_sa(f):
    f.field("#006C35")
    w = "#ffffff"
    # the inscription, reduced to a flowing white line with a few marks
    f.raw(f'<path d="M {MX - 95} {MY - 12} Q {MX - 80} {MY - 40} {MX - 62} {MY - 14} '
          f'Q {MX - 48} {MY + 4} {MX - 30} {MY - 22} L {MX - 30} {MY - 44} M {MX - 30} {MY - 22} '
          f'Q {MX - 10} {MY + 2} {MX + 8} {MY - 20} L {MX + 8} {MY - 46} M {MX + 8} {MY - 20} '
          f'Q {MX + 30} {MY + 4} {MX + 48} {MY - 18} Q {MX + 64} {MY - 38} {MX + 92} {MY - 14}" '
          f'fill="none" stroke="{w}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
    for (u, v) in ((-62, -36), (-12, -36), (60, -42), (30, -40)):
        f.circle(MX + u, MY + v, 3.5, w)
    # the sword
    f.raw(f'<path d="M {MX - 80} {MY + 32} L {MX + 70} {MY + 32} L {MX + 70} {MY + 40} '
          f'L {MX - 72} {MY + 40} Q {MX - 86} {MY + 38} {MX - 80} {MY + 32} Z" fill="{w}"/>')
    f.rect(MX + 66, MY + 22, 7, 28, w)
    f.rect(MX + 73, MY + 32, 22, 8, w)


def flag_eg(f):
    f.hstripes(["#CE1126", "#ffffff", "#1a1a1a"])
    gold = "#C09300"
    # simplified eagle: spread wings, a shield on the breast and a head
    f.raw(f'<path d="M {MX} {MY - 16} L {MX - 30} {MY - 24} L {MX - 26} {MY + 4} L {MX - 12} {MY + 24} '
          f'L {MX} {MY + 28} L {MX + 12} {MY + 24} L {MX + 26} {MY + 4} L {MX + 30} {MY - 24} Z" '
          f'fill="{gold}"/>')
    f.circle(MX, MY - 22, 7, gold)
    f.raw(f'<path d="M {MX - 9} {MY - 8} L {MX + 9} {MY - 8} L {MX + 9} {MY + 8} L {MX} {MY + 16} '
          f'L {MX - 9} {MY + 8} Z" fill="#ffffff" stroke="{gold}" stroke-width="1.5"/>')
    f.rect(MX - 3, MY - 8, 6, 20, "#CE1126")


def flag_jp(f):
    f.field("#ffffff")
    f.circle(MX, MY, CH * 0.3, "#BC002D")


def flag_kr(f):
    f.field("#ffffff")
    r = 46
    ang = math.degrees(math.atan2(2, 3))
    f.raw(f'<g transform="translate({_num(MX)} {_num(MY)}) rotate({_num(ang)})">'
          f'<circle cx="0" cy="0" r="{r}" fill="#0047A0"/>'
          f'<path d="M {-r} 0 A {r} {r} 0 0 1 {r} 0 A {r / 2} {r / 2} 0 0 0 0 0 '
          f'A {r / 2} {r / 2} 0 0 1 {-r} 0 Z" fill="#CD2E3A"/></g>')
    # trigrams: bars as (solid?) from the inside out, on the four diagonals
    trig = {(-1, -1): (1, 1, 1), (1, -1): (0, 1, 0), (1, 1): (0, 0, 0), (-1, 1): (1, 0, 1)}
    for (sx, sy), bars in trig.items():
        a = math.degrees(math.atan2(sy * 2, sx * 3))
        parts = []
        for i, solid in enumerate(bars):
            x = 72 + i * 12
            if solid:
                parts.append(f'<rect x="{x}" y="-24" width="8" height="48" fill="#1a1a1a"/>')
            else:
                parts.append(f'<rect x="{x}" y="-24" width="8" height="21" fill="#1a1a1a"/>')
                parts.append(f'<rect x="{x}" y="3" width="8" height="21" fill="#1a1a1a"/>')
        f.raw(f'<g transform="translate({_num(MX)} {_num(MY)}) rotate({_num(a)})">'
              + "".join(parts) + "</g>")


def flag_cn(f):
    f.field("#EE1C25")
    y = "#FFDE00"
    u, ux = CH / 20, CW / 30
    bx, by = CX + 5 * ux, CY + 5 * u
    f.star(bx, by, 3 * u, y)
    for (gx, gy) in ((10, 2), (12, 4), (12, 7), (10, 9)):
        sx, sy = CX + gx * ux, CY + gy * u
        a = math.degrees(math.atan2(by - sy, bx - sx))
        f.star(sx, sy, 1 * u, y, angle=a)


def flag_tw(f):
    f.field("#FE0000")
    f.rect(CX - 2, CY - 2, CW / 2 + 2, CH / 2 + 2, "#000095")
    sx, sy = CX + CW / 4, CY + CH / 4
    f.star(sx, sy, 34, "#ffffff", points=12, inner=0.62)
    f.circle(sx, sy, 19, "#000095")
    f.circle(sx, sy, 16, "#ffffff")


def flag_hk(f):
    f.field("#DE2910")
    r = 62
    for k in range(5):
        a = 72 * k
        f.raw(f'<g transform="translate({_num(MX)} {_num(MY)}) rotate({a})">'
              f'<path d="M 0 -4 C {-0.62 * r:.1f} {-0.32 * r:.1f} {-0.52 * r:.1f} {-1.0 * r:.1f} '
              f'{0.06 * r:.1f} {-r} C {0.34 * r:.1f} {-0.8 * r:.1f} {0.28 * r:.1f} {-0.42 * r:.1f} 0 -4 Z" '
              f'fill="#ffffff"/>'
              f'<path d="M 0 -6 Q {-0.12 * r:.1f} {-0.35 * r:.1f} {-0.02 * r:.1f} {-0.62 * r:.1f}" '
              f'fill="none" stroke="#DE2910" stroke-width="2.5" stroke-linecap="round"/>'
              + "</g>")
        # a small red star on each petal
        aa = math.radians(a - 90 + 2)
        px, py = MX + 0.62 * r * math.cos(aa), MY + 0.62 * r * math.sin(aa)
        f.star(px, py, 6.5, "#DE2910")
    f.circle(MX, MY, 4, "#ffffff")


def flag_th(f):
    f.hstripes(["#A51931", "#F4F5F8", "#2D2A4A", "#F4F5F8", "#A51931"], [1, 1, 2, 1, 1])


def flag_vn(f):
    f.field("#DA251D")
    f.star(MX, MY, CH * 0.3, "#FFFF00")


FLAGS = {name: fn for name, fn in globals().items() if name.startswith("flag_")}


def flag_svg(name):
    f = Flag()
    FLAGS[name](f)
    return f.svg(name)
