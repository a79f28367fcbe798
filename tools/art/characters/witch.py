"""The witch (kind 2): a young witch with a tall violet hat, orange bob,
a starry dress, striped stockings and a star wand."""

import math

from face import Face
from parts import cheeks, limb, ol, outlined, shine
from svgkit import circle, d, ellipse, path, polygon

KIND = 2
NAME = "Witch"
SKIN = "#ffdcc8"
HAIR, HAIR_LIGHT = "#ff7f3a", "#ffa35e"
HAT, HAT_DARK = "#8a5ae6", "#6a3fc4"
GOLD = "#ffd23f"
GREEN = "#6fd66a"

FACE = Face(eyes_size=(200, 104), eyes_pivot=(100, 62), eye_dx=44, eye_rx=23, eye_ry=27,
            iris="#4cc27a", lid=SKIN, brow="#c9582a", lashes=True, mouth_w=26)
EYES_AT = (150, 186)
MOUTH_AT = (150, 236)

UNIQUE_EYES = ("star", "sly")
SMILES = {0: "smile", 3: "lopsided", 5: "open", 12: "grin"}


def star(cx, cy, r, colour, width=5):
    pts = [(cx + (r if i % 2 == 0 else r * 0.45) * math.cos(-math.pi / 2 + i * math.pi / 5),
            cy + (r if i % 2 == 0 else r * 0.45) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]
    return polygon(pts, fill=colour, **ol(width))


def head(doc):
    hair = doc.linear("witch-hair", [(0, HAIR_LIGHT), (1, HAIR)])
    hat = doc.linear("witch-hat", [(0, HAT), (1, HAT_DARK)])
    parts = [outlined(d("M", 40, 150, "Q", 30, 230, 52, 262, "Q", 62, 246, 76, 256, "L", 224, 256,
                        "Q", 238, 246, 248, 262, "Q", 270, 230, 260, 150, "Z"), hair)]
    parts.append(ellipse(150, 188, 100, 88, fill=SKIN, **ol()))
    parts.append(outlined(d("M", 52, 168, "Q", 60, 126, 150, 120, "Q", 240, 126, 248, 168,
                            "Q", 220, 150, 196, 158, "Q", 176, 140, 150, 156, "Q", 124, 140, 104, 158,
                            "Q", 80, 150, 52, 168, "Z"), hair))
    parts.append(ellipse(150, 126, 142, 24, fill=hat, **ol()))
    parts.append(outlined(d("M", 74, 122, "Q", 100, 70, 140, 38, "Q", 170, 12, 214, 8,
                            "Q", 196, 30, 196, 62, "Q", 204, 96, 226, 122, "Q", 150, 138, 74, 122, "Z"), hat))
    parts.append(outlined(d("M", 80, 110, "Q", 150, 126, 220, 110, "L", 226, 122, "Q", 150, 138, 74, 122, "Z"), GOLD))
    parts.append(star(156, 80, 16, GOLD))
    parts.append(shine(116, 78, 16, 6, -50))
    parts.append(circle(214, 8, 0.1, fill=HAT))
    parts += cheeks(82, 218, 220)
    return parts


def body(doc):
    dress = doc.linear("witch-dress", [(0, HAT), (1, HAT_DARK)])
    parts = []
    for x in (128, 172):  # striped stockings and pointed boots
        parts += limb(x, 150, x, 194, 20, "#ffffff")
        for y in (160, 176):
            parts.append(path(d("M", x - 10, y, "L", x + 10, y, "L", x + 10, y + 8, "L", x - 10, y + 8, "Z"), fill=GREEN))
        flip = -1 if x < 150 else 1
        parts.append(outlined(d("M", x - 14, 192, "L", x + 14, 192, "L", x + 14, 200, "Q", x + 30 * flip, 196,
                                x + 34 * flip, 188, "Q", x + 34 * flip, 212, x + 4 * flip, 212,
                                "L", x - 8 * flip, 212, "Q", x - 14 * flip, 212, x - 14 * flip, 204, "Z"), "#4a3558"))
    parts.append(ellipse(150, 36, 18, 14, fill=SKIN, **ol()))
    parts.append(outlined(d("M", 118, 40, "Q", 150, 52, 182, 40, "Q", 200, 44, 204, 60,
                            "L", 230, 160, "L", 214, 152, "L", 198, 166, "L", 182, 154, "L", 166, 168,
                            "L", 150, 156, "L", 134, 168, "L", 118, 154, "L", 102, 166, "L", 86, 152, "L", 70, 160,
                            "L", 96, 60, "Q", 100, 44, 118, 40, "Z"), dress))
    parts.append(outlined(d("M", 104, 96, "L", 196, 96, "L", 199, 110, "L", 101, 110, "Z"), GREEN))
    for x, y, r in ((132, 132, 9), (174, 124, 7), (150, 74, 8)):
        parts.append(star(x, y, r, GOLD, 4))
    parts.append(limb(104, 66, 62, 124, 19, SKIN)[0])
    parts += limb(104, 66, 62, 124, 19, SKIN)
    parts.append(circle(62, 130, 15, fill=SKIN, **ol()))
    parts += limb(196, 66, 236, 110, 19, SKIN)
    parts += limb(240, 112, 262, 52, 6, "#8a5a3c")   # wand
    parts.append(star(264, 40, 20, GOLD))
    parts.append(circle(238, 114, 15, fill=SKIN, **ol()))
    for x in (104, 196):
        parts.append(ellipse(x, 60, 20, 17, fill=HAT, **ol()))
    return parts


def palette():
    return {"skin": SKIN, "hair": HAIR, "main": HAT}
