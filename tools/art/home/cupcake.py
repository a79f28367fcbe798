"""The house cupcake: one drawing shared by the icon, the title and the kitchen.

Drawn in a 256 x 256 box (origin top-left, the base of the wrapper near y = 230)
and placed anywhere with a transform.
"""

from svgkit import OUTLINE, circle, d, ellipse, group, line, path, polygon

# Named flavours: wrapper, wrapper pleat, frosting top, frosting bottom.
FLAVOURS = {
    "strawberry": ("#7fd6f0", "#5fbfe0", "#ffd3e4", "#ff8fb8"),
    "vanilla": ("#ffb0c8", "#f58fb0", "#fff8e8", "#ffe0a8"),
    "mint": ("#ffd36e", "#f3b949", "#d9fbe9", "#8fe0bd"),
    "berry": ("#a8e58c", "#86cf6c", "#efdcff", "#c39cf2"),
    "choc": ("#ff9db5", "#ef7e9c", "#d9a27c", "#a8694a"),
}

SPRINKLE_COLOURS = ("#ff5d8f", "#ffc21f", "#3fb4ea", "#62c94a", "#a477ff")

# (x, y, angle in degrees) of each sprinkle, kept inside the visible band of
# each frosting layer so none crosses an outline.
_SPRINKLES = ((62, 131, 30), (95, 137, -40), (128, 138, 10), (161, 137, 60), (194, 131, -20),
              (80, 101, -60), (109, 107, 45), (147, 107, -30), (177, 101, 80),
              (104, 72, 20), (152, 72, -50), (128, 78, 0))


def _scallops(x_right, x_left, y_joint, y_drip, count):
    step = (x_right - x_left) / count
    parts = []
    for i in range(count):
        xa = x_right - step * i
        xb = xa - step
        parts += ["Q", (xa + xb) / 2, y_drip, xb, y_joint if i < count - 1 else y_joint - 4]
    return parts


_TL, _TR, _BL, _BR = (50, 146), (206, 146), (78, 230), (178, 230)
WRAPPER = d("M", _TL[0], _TL[1], "L", _TR[0], _TR[1], "L", _BR[0] + 2, _BR[1] - 8,
            "Q", _BR[0], _BR[1], _BR[0] - 8, _BR[1], "L", _BL[0] + 8, _BL[1],
            "Q", _BL[0], _BL[1], _BL[0] - 2, _BL[1] - 8, "Z")

# Frosting swirls, bottom first, each with the highlight (cx, cy, rx, ry, angle) on it.
FROSTING = (
    (d(*(["M", 36, 138, "C", 32, 112, 68, 104, 98, 106, "L", 158, 106,
          "C", 188, 104, 224, 112, 220, 138] + _scallops(220, 36, 142, 162, 5) + ["Z"])),
     (56, 124, 12, 5, -20)),
    ("M 62 114 C 52 88 84 74 110 76 L 146 76 C 172 74 204 88 194 114 "
     "Q 162 126 128 120 Q 94 126 62 114 Z", (80, 90, 11, 5, -30)),
    ("M 88 84 C 80 60 104 46 128 46 C 152 46 176 60 168 84 Q 128 96 88 84 Z",
     (104, 60, 9, 4.5, -35)),
)
CHERRY = (128, 38, 19)
STEM = "M 130 22 Q 132 8 150 3"


def silhouette(colour, width, *, cherry=True, stem=True, transform=None):
    """The cupcake's outline grown by width / 2, for sticker rims drawn
    underneath neighbouring artwork."""
    rim = dict(fill=colour, stroke=colour, stroke_width=width, stroke_linejoin="round",
               stroke_linecap="round")
    parts = [path(WRAPPER, **rim)]
    parts.extend(path(outline, **rim) for outline, _ in FROSTING)
    if cherry:
        parts.append(circle(*CHERRY, **rim))
        if stem:
            parts.append(path(STEM, **dict(rim, fill="none")))
    return group(parts, transform)


def cupcake(doc, flavour="strawberry", *, face=True, cherry=True, sprinkles=True,
            shadow=True, line_w=6.0, transform=None):
    wrap, pleat, top_c, bottom_c = FLAVOURS[flavour]
    frost = doc.linear(f"frost-{flavour}", [(0, top_c), (1, bottom_c)])
    wrap_g = doc.linear(f"wrap-{flavour}", [(0, wrap), (1, pleat)])
    ol = dict(stroke=OUTLINE, stroke_width=line_w, stroke_linejoin="round",
              stroke_linecap="round")
    parts = []

    if shadow:
        parts.append(ellipse(128, 236, 78, 11, fill=OUTLINE, fill_opacity="0.18"))

    # Wrapper: a trapezoid with alternating pleats.
    parts.append(path(WRAPPER, fill=wrap_g))
    n = 8
    for i in range(1, n - 1, 2):
        t0, t1 = i / n, (i + 1) / n
        top0 = _TL[0] + (_TR[0] - _TL[0]) * t0
        top1 = _TL[0] + (_TR[0] - _TL[0]) * t1
        bot0 = _BL[0] + (_BR[0] - _BL[0]) * t0
        bot1 = _BL[0] + (_BR[0] - _BL[0]) * t1
        parts.append(polygon([(top0, 146), (top1, 146), (bot1, 227), (bot0, 227)],
                             fill=pleat, fill_opacity="0.55"))
    parts.append(path(WRAPPER, fill="none", **ol))

    if face:
        for ex in (106, 150):
            parts.append(ellipse(ex, 184, 8, 10, fill=OUTLINE))
            parts.append(circle(ex + 3, 180, 3, fill="#ffffff"))
        parts.append(path("M 117 199 Q 128 211 139 199", fill="none", **ol))
        for bx in (90, 166):
            parts.append(ellipse(bx, 200, 10, 6, fill="#ff6f9c", fill_opacity="0.55"))

    # Each swirl's outline overlaps the one below it.
    for outline, (cx, cy, rx, ry, rot) in FROSTING:
        parts.append(path(outline, fill=frost, **ol))
        parts.append(ellipse(0, 0, rx, ry, fill="#ffffff", fill_opacity="0.6",
                             transform=f"translate({cx},{cy}) rotate({rot})"))

    if sprinkles:
        for i, (sx, sy, ang) in enumerate(_SPRINKLES):
            colour = SPRINKLE_COLOURS[i % len(SPRINKLE_COLOURS)]
            parts.append(line(-5, 0, 5, 0, stroke=colour, stroke_width=min(line_w, 7) * 0.9,
                              stroke_linecap="round",
                              transform=f"translate({sx},{sy}) rotate({ang})"))

    if cherry:
        parts.append(path(STEM, fill="none", stroke=OUTLINE, stroke_width=line_w * 0.9,
                          stroke_linecap="round"))
        ch = doc.radial("cherry", [(0, "#ff6b7d"), (1, "#e02849")], cx="40%", cy="35%", r="65%")
        parts.append(circle(*CHERRY, fill=ch, **ol))
        parts.append(ellipse(121, 31, 6, 4, fill="#ffffff", fill_opacity="0.8",
                             transform="rotate(-30 121 31)"))

    return group(parts, transform)
