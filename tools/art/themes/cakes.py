"""The baked cake, 360 x 240 (pivot at the bottom middle): a plain cream
paper liner, the baked dome coloured from the flavour's first colour, and a
glossy glaze in its second colour on top. The dome's top touches the top edge."""

import math

import shapes as S
from palette import darker, hex_, lighter, luma, mix
from svgkit import OUTLINE, ellipse, path

W, H = 360, 240
LW = 6
BAKE = "#c98a3c"
LINER, PLEAT = "#fffaf2", "#ece2d6"
LINER_TOP, LINER_BOTTOM = 124, 236


def liner(doc):
    out = []
    tl, tr, bl, br = 24, 336, 54, 306
    shape = (S.Trace(tl, LINER_TOP).to(tr, LINER_TOP).to(br + 2, LINER_BOTTOM - 8)
             .quad(br, LINER_BOTTOM, br - 10, LINER_BOTTOM).quad(180, LINER_BOTTOM + 3, bl + 10, LINER_BOTTOM)
             .quad(bl, LINER_BOTTOM, bl - 2, LINER_BOTTOM - 8)).pts
    out.append(path(S.poly_d(shape), fill=LINER))
    n = 14
    for i in range(n):
        if i % 2:
            t0, t1 = i / n, (i + 1) / n
            x0t, x1t = tl + (tr - tl) * t0, tl + (tr - tl) * t1
            x0b, x1b = bl + (br - bl) * t0, bl + (br - bl) * t1
            out.append(S.path(S.poly_d([(x0t, LINER_TOP), (x1t, LINER_TOP), (x1b, LINER_BOTTOM - 2),
                                        (x0b, LINER_BOTTOM - 2)]), fill=PLEAT))
    out.append(path(S.poly_d(shape), fill=S.hgrad(doc, "liner-shade")))
    out.append(path(S.poly_d(shape), fill="none", **S.ol(LW)))
    return out


def dome_outline():
    t = (S.Trace(16, 138).cubic(2, 122, 1, 92, 14, 74).cubic(42, 22, 110, 3, 180, 3)
         .cubic(250, 3, 318, 22, 346, 74).cubic(359, 92, 358, 122, 344, 138)
         .quad(180, 160, 16, 138, steps=20))
    return t.pts


def glaze_outline(n):
    """The top of the dome down to a wavy edge with a few drips (varied by n)."""
    base = 64
    dome = dome_outline()
    top = [p for p in dome if p[1] <= base]
    (xl, _), (xr, _) = top[0], top[-1]
    drips = [(0.2 + 0.05 * (n % 3), 26), (0.45, 16 + 4 * (n % 2)), (0.66 - 0.04 * (n % 2), 30), (0.86, 14)]
    wave = []
    steps = 60
    for i in range(steps + 1):
        t = i / steps
        x = xr + (xl - xr) * t
        u = (x - xl) / (xr - xl)
        y = base + 3 * math.sin(u * math.pi * 9) * math.sin(u * math.pi)
        for at, depth in drips:
            y += depth * math.exp(-((u - at) / 0.035) ** 2)
        # The wave meets the dome's outline at both ends.
        y = base + (y - base) * min(1, 6 * u, 6 * (1 - u))
        wave.append((x, y))
    return top + wave


def cake(doc, first, second, n):
    dome_c = mix(first, BAKE, 0.3)
    glaze_c = hex_(second)
    out = liner(doc)
    dome = dome_outline()
    grad = doc.linear("dome", [(0, lighter(dome_c, 0.18)), (0.7, dome_c), (1, darker(dome_c, 0.22))])
    out.append(path(S.poly_d(dome), fill=grad))
    # Crumbs on the baked side.
    crumb = darker(dome_c, 0.3) if luma(dome_c) > 70 else lighter(dome_c, 0.25)
    for x, y, r in ((44, 112, 4), (80, 128, 3.5), (118, 104, 3), (160, 130, 4), (206, 110, 3.5), (246, 128, 3),
                    (290, 108, 4), (320, 124, 3), (60, 92, 3), (300, 88, 3)):
        out.append(ellipse(x, y, r + 1.5, r, fill=crumb, fill_opacity="0.55"))
    out.append(path(S.poly_d(dome), fill="none", **S.ol(LW)))
    glaze = glaze_outline(n)
    gg = doc.linear("glaze", [(0, lighter(glaze_c, 0.3)), (0.6, glaze_c), (1, darker(glaze_c, 0.1))])
    out.append(path(S.poly_d(glaze), fill=gg, **S.ol(LW)))
    out.append(S.shine(96, 30, 34, 10, -14, "0.55"))
    out.append(S.shine(150, 20, 9, 5, -10, "0.6"))
    out.append(S.shine(286, 38, 12, 5, 25, "0.35"))
    return out
