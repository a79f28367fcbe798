"""The flavour bottles, one shape per theme, 150 x 260: the liquid in the
flavour's first colour, the label and cap in its second. Each drawer returns
the picture's elements and the bottle mouth (x, y) in picture pixels."""

import math

import shapes as S
from palette import darker, hex_, lighter, luma, mix
from svgkit import OUTLINE, circle, ellipse, group, path, rect

W, H = 150, 260
LW = 5
GLASS = "#f1f5fb"


def _glass_and_liquid(doc, body, level, liquid, gid):
    """Glass body, the liquid inside it up to `level`, shading and shine."""
    out = [S.path(S.poly_d(body), fill=GLASS)]
    liq = S.clip_below(body, level)
    if liq:
        out.append(path(S.poly_d(liq), fill=liquid))
        out.append(path(S.poly_d(liq), fill=S.hgrad(doc, f"{gid}-shade")))
        xs = [x for x, y in liq if abs(y - level) < 0.01]
        if len(xs) >= 2:
            x0, x1 = min(xs), max(xs)
            top = lighter(liquid, 0.35)
            out.append(ellipse((x0 + x1) / 2, level, (x1 - x0) / 2 - 1, 5, fill=top))
    return out


def _outline(body):
    return path(S.poly_d(body), fill="none", **S.ol(LW))


def _sparkles(x, y, colour, n=3):
    out = []
    for i, (dx, dy, r) in enumerate(((0, 0, 7), (16, 22, 4.5), (-12, 30, 3.5))[:n]):
        out.append(circle(x + dx, y + dy, r, fill=colour, fill_opacity="0.75"))
    return out


def _bubbles(cx, cy, liquid, seed):
    light = lighter(liquid, 0.45)
    out = []
    for i, (dx, dy, r) in enumerate(((-14, 18, 6), (10, 34, 4), (20, 10, 3.5), (-4, 44, 3))):
        if (i + seed) % 4 != 3:
            out.append(circle(cx + dx, cy + dy, r, fill="none", stroke=light, stroke_width=2.2, opacity="0.8"))
    return out


# -------------------------------------------------------------- 0 girl: a heart bottle with a bow

def girl(doc, first, second, n, uncorked=False):
    liquid, accent = hex_(first), hex_(second)
    wide = 136 + (n % 3) * 4
    heart = S.transform_pts(S.heart_pts(60), 75, 168, wide / 0.94)
    level = 150 + (n % 4) * 6
    out = _glass_and_liquid(doc, heart, level, liquid, "girl")
    out.append(_outline(heart))
    # The neck goes into the heart at its cleft, hiding the outline there.
    out.append(rect(57, 72, 36, 86, fill=GLASS))
    out.append(path("M 57 72 L 57 150 M 93 72 L 93 150", fill="none", **S.ol(LW)))
    # Glass shine
    out.append(path("M 40 150 Q 34 172 46 196", fill="none", stroke="#ffffff", stroke_width=9,
                    stroke_linecap="round", opacity="0.75"))
    out.append(circle(44, 138, 5, fill="#ffffff", fill_opacity="0.8"))
    # Label: a white heart tag with the accent heart.
    tag = [S.heart(75, 196, 56, "#ffffff", 4, shine_on=False), S.heart(75, 198, 30, accent, 0)]
    out += tag
    # Cap and bow.
    cap_shape = n % 2
    if cap_shape == 0:
        out.append(rect(48, 40, 54, 36, r=12, fill=accent, **S.ol(LW)))
        out.append(rect(54, 46, 14, 22, r=6, fill="#ffffff", fill_opacity="0.45"))
    else:
        out.append(path("M 48 76 L 48 56 Q 48 34 75 32 Q 102 34 102 56 L 102 76 Z", fill=accent, **S.ol(LW)))
        out.append(ellipse(62, 50, 6, 10, fill="#ffffff", fill_opacity="0.45"))
    out.append(S.bow(75, 84, 74, lighter(accent, 0.25) if luma(second) < 60 else accent, 4,
                     knot=darker(accent, 0.1)))
    return out, (75, 40)


# -------------------------------------------------------------- 1 cow: a milk bottle with a spotted label

def cow(doc, first, second, n, uncorked=False):
    liquid, accent = hex_(first), hex_(second)
    half = 54 + (n % 3) * 2
    t = (S.Trace(58, 44).to(58, 62).cubic(58, 90, 75 - half, 96, 75 - half, 128)
         .to(75 - half, 232).quad(75 - half, 252, 75 - half + 22, 252))
    body = t.mirror_close(75)
    out = _glass_and_liquid(doc, body, 70 + (n % 4) * 8, liquid, "cow")
    # Label band with cow spots.
    y0, y1 = 150, 212
    band = S.clip_below(S.clip_above(body, y1), y0)
    out.append(path(S.poly_d(band), fill="#ffffff"))
    spots = [S.blob_pts(40 + n % 3 * 4, 170, 14, n), S.blob_pts(104, 196, 12, n + 7), S.blob_pts(80, 150, 9, n + 3)]
    for sp in spots:
        cut = S.clip_below(S.clip_above(sp, y1), y0)
        cut = S.clip_convex(cut, band) if cut else cut
        if cut:
            out.append(path(S.poly_d(cut), fill="#3b3340"))
    out.append(path(S.poly_d(band), fill="none", **S.ol(4)))
    out.append(S.daisy(75, 182, 40, "#ffffff", accent, 3))
    out.append(_outline(body))
    out.append(path("M 34 140 L 34 222", fill="none", stroke="#ffffff", stroke_width=9, stroke_linecap="round",
                    opacity="0.7"))
    out.append(circle(35, 126, 5, fill="#ffffff", fill_opacity="0.8"))
    # Lip and foil cap.
    out.append(rect(52, 40, 46, 12, r=6, fill=GLASS, **S.ol(LW)))
    out.append(path("M 50 46 Q 48 24 75 22 Q 102 24 100 46 Q 88 52 75 50 Q 62 52 50 46 Z", fill=accent, **S.ol(LW)))
    out.append(ellipse(64, 32, 8, 4, fill="#ffffff", fill_opacity="0.5", transform="rotate(-15 64 32)"))
    return out, (75, 30)


# -------------------------------------------------------------- 2 witch: a potion flask with a cork

def witch_shape(n):
    """(body outline, neck top y) for flavour n: round, cone or tall flask."""
    style = n % 3
    neck_top = 58 + (n % 4) * 4
    if style == 0:
        t = S.Trace(58, neck_top).to(58, 128).arc(75, 190, 62, 62, -106, -270)
    elif style == 1:
        t = S.Trace(58, neck_top).to(58, 118).to(20, 226).quad(14, 252, 40, 252).to(75, 252)
    else:
        t = S.Trace(60, neck_top).to(60, 110).cubic(24, 130, 22, 170, 24, 210).quad(26, 252, 75, 252)
    return t.mirror_close(75), neck_top


def witch(doc, first, second, n, uncorked=False):
    liquid, accent = hex_(first), hex_(second)
    body, neck_top = witch_shape(n)
    out = _glass_and_liquid(doc, body, 146 + (n % 3) * 8, liquid, "witch")
    out += _bubbles(75, 170, liquid, n)
    out.append(_outline(body))
    out.append(path("M 36 170 Q 30 196 42 222", fill="none", stroke="#ffffff", stroke_width=9,
                    stroke_linecap="round", opacity="0.7"))
    out.append(rect(64, neck_top + 14, 8, 44, r=4, fill="#ffffff", fill_opacity="0.7"))
    # Lip ring.
    out.append(rect(52, neck_top - 4, 46, 14, r=7, fill="#e8e2f4", **S.ol(LW)))
    # Label tag hanging from a string round the neck.
    tag_y = 124 if n % 3 != 1 else 116
    out.append(path(f"M 58 {neck_top + 22} Q 75 {neck_top + 30} 92 {neck_top + 22}", fill="none",
                    stroke="#c98a4b", stroke_width=4, stroke_linecap="round"))
    out.append(path(f"M 92 {neck_top + 22} Q 104 {tag_y - 20} 104 {tag_y}", fill="none", stroke="#c98a4b",
                    stroke_width=3.5, stroke_linecap="round"))
    tag = S.rounded_d([(88, tag_y), (120, tag_y), (124, tag_y + 40), (84, tag_y + 40)], 6)
    out.append(path(tag, fill=accent, **S.ol(4), transform=f"rotate(-8 104 {tag_y})"))
    mark = "#ffffff" if luma(second) < 150 else "#3b2a4a"
    if n % 2 == 0:
        out.append(S.star(103, tag_y + 20, 24, mark, 0, shine_on=False))
    else:
        out.append(S.moon(103, tag_y + 20, 22, mark, 0, rot=-20))
    if uncorked:
        out.append(ellipse(75, neck_top + 2, 17, 5, fill="#2a1838"))
        out.append(ellipse(75, neck_top + 3, 12, 3, fill=liquid))
        out += _sparkles(78, neck_top - 30, lighter(liquid, 0.5))
    else:
        cork = S.rounded_d([(57, neck_top - 34), (93, neck_top - 34), (89, neck_top + 4), (61, neck_top + 4)], 6)
        out.append(path(cork, fill="#c98a4b", **S.ol(LW)))
        out.append(path(f"M 62 {neck_top - 22} L 88 {neck_top - 22} M 63 {neck_top - 10} L 87 {neck_top - 10}",
                        fill="none", stroke="#a36a34", stroke_width=3, stroke_linecap="round"))
        out.append(rect(63, neck_top - 30, 7, 14, r=3.5, fill="#ffffff", fill_opacity="0.4"))
    return out, (75, neck_top - 2)


def witch_drop(first):
    colour = hex_(first)
    d = "M 20 6 C 26 18 35 30 35 40 C 35 50 28 56 20 56 C 12 56 5 50 5 40 C 5 30 14 18 20 6 Z"
    return [path(d, fill=colour, **S.ol(3.5)),
            ellipse(14, 40, 4, 7, fill="#ffffff", fill_opacity="0.75", transform="rotate(20 14 40)")]


# -------------------------------------------------------------- 3 boy: a rocket bottle

def boy(doc, first, second, n, uncorked=False):
    liquid, accent = hex_(first), hex_(second)
    half = 36 + (n % 3) * 2
    out = []
    fins = [f"M {75 - half + 4} 178 Q {75 - half - 26} 194 {75 - half - 22} 248 L {75 - half + 6} 228 Z",
            f"M {75 + half - 4} 178 Q {75 + half + 26} 194 {75 + half + 22} 248 L {75 + half - 6} 228 Z"]
    for f in fins:
        out.append(path(f, fill=accent, **S.ol(LW)))
    body = (S.Trace(75 - half, 76).to(75 - half, 226).quad(75 - half, 244, 75 - half + 16, 244)
            .to(75, 244)).pts
    body = body + [(150 - x, y) for x, y in reversed(body)]
    out += _glass_and_liquid(doc, body, 104 + (n % 4) * 8, liquid, "boy")
    out.append(_outline(body))
    # Centre fin and nozzle.
    out.append(path("M 60 244 L 64 254 L 86 254 L 90 244 Z", fill="#9aa6b8", **S.ol(4)))
    out.append(path("M 69 190 L 69 250 Q 75 256 81 250 L 81 190 Z", fill=accent, **S.ol(4)))
    # Porthole label.
    out.append(circle(75, 150, 24, fill="#ffffff", **S.ol(LW)))
    out.append(circle(75, 150, 17, fill=accent))
    out.append(S.star(75, 151, 24, "#ffffff", 0, shine_on=False))
    out.append(path(f"M {75 - half + 10} 100 L {75 - half + 10} 210", fill="none", stroke="#ffffff",
                    stroke_width=8, stroke_linecap="round", opacity="0.7"))
    # Nose cone cap with a stripe.
    nose = f"M {75 - half - 3} 82 Q {75 - half} 34 75 12 Q {75 + half} 34 {75 + half + 3} 82 Q 75 90 {75 - half - 3} 82 Z"
    out.append(path(nose, fill=accent, **S.ol(LW)))
    stripe = "#ffffff" if n % 2 == 0 else "#ffd23f"
    out.append(path(f"M {75 - half + 4} 60 Q 75 66 {75 + half - 4} 60", fill="none", stroke=stripe,
                    stroke_width=7, stroke_linecap="round"))
    out.append(ellipse(62, 44, 5, 11, fill="#ffffff", fill_opacity="0.5", transform="rotate(25 62 44)"))
    return out, (75, 20)


# -------------------------------------------------------------- 4 panda: a bamboo jar with a panda lid

def panda(doc, first, second, n, uncorked=False):
    liquid, accent = hex_(first), hex_(second)
    half = 48 + (n % 3) * 2
    body = (S.Trace(75 - half, 84).to(75 - half, 234).quad(75 - half, 250, 75 - half + 16, 250).to(75, 250)).pts
    body = body + [(150 - x, y) for x, y in reversed(body)]
    out = _glass_and_liquid(doc, body, 112 + (n % 4) * 8, liquid, "panda")
    out.append(_outline(body))
    out.append(path(f"M {75 - half + 12} 104 L {75 - half + 12} 228", fill="none", stroke="#ffffff",
                    stroke_width=8, stroke_linecap="round", opacity="0.7"))
    # Bamboo rings.
    for y in (130, 206):
        out.append(rect(75 - half - 5, y - 6, 2 * half + 10, 12, r=6, fill="#7cc86a", **S.ol(4)))
        out.append(rect(75 - half + 2, y - 3, 2 * half - 30, 3, r=1.5, fill="#c8f0a0"))
    # Round label with a blossom.
    out.append(circle(75, 168, 25, fill="#ffffff", **S.ol(4)))
    out.append(S.blossom(75, 168, 38, accent if luma(second) < 230 else "#ffb3cc", darker(accent, 0.3), 2.5,
                         rot=n * 9))
    # Lid with panda ears.
    for sx in (-1, 1):
        out.append(circle(75 + sx * 34, 40, 14, fill="#3b3340", **S.ol(LW)))
    out.append(path(f"M {75 - half - 4} 88 L {75 - half - 4} 70 Q {75 - half} 34 75 32 Q {75 + half} 34 "
                    f"{75 + half + 4} 70 L {75 + half + 4} 88 Z", fill=accent, **S.ol(LW)))
    out.append(rect(75 - half - 4, 76, 2 * half + 8, 12, r=5, fill=darker(accent, 0.15), **S.ol(4)))
    out.append(ellipse(56, 52, 10, 6, fill="#ffffff", fill_opacity="0.5", transform="rotate(-25 56 52)"))
    return out, (75, 34)


DRAW = {0: girl, 1: cow, 2: witch, 3: boy, 4: panda}
