"""The boy (kind 3): spiky brown hair, freckles, a sky-blue star T-shirt,
orange shorts and red sneakers."""

from face import Face
from parts import cheeks, limb, ol, outlined, shine
from svgkit import circle, d, ellipse, path, polygon

KIND = 3
NAME = "Boy"
SKIN = "#f7c9a4"
HAIR, HAIR_LIGHT = "#6e3f22", "#94603a"
SHIRT, SHIRT_DARK = "#45b4f7", "#2e93db"
SHORTS = "#ff9f43"

FACE = Face(eyes_size=(200, 104), eyes_pivot=(100, 62), eye_dx=46, eye_rx=23, eye_ry=27,
            iris="#7a4a2a", lid=SKIN, brow=HAIR, mouth_w=30)
EYES_AT = (150, 170)
MOUTH_AT = (150, 224)

UNIQUE_EYES = ("star",)
SMILES = {0: "smile", 1: "open", 9: "grin", 14: "lopsided"}


def head(doc):
    hair = doc.linear("boy-hair", [(0, HAIR_LIGHT), (1, HAIR)])
    parts = []
    for x in (46, 254):  # ears
        parts.append(circle(x, 180, 22, fill=SKIN, **ol()))
        parts.append(circle(x, 180, 10, fill="#ee9f86"))
    parts.append(ellipse(150, 168, 106, 98, fill=SKIN, **ol()))
    parts.append(outlined(d("M", 44, 160, "Q", 34, 100, 66, 76, "L", 58, 48, "L", 94, 60, "L", 104, 28,
                            "L", 134, 50, "L", 156, 18, "L", 174, 50, "L", 206, 30, "L", 210, 62, "L", 246, 58,
                            "L", 236, 88, "Q", 266, 112, 256, 160, "Q", 244, 124, 214, 118,
                            "Q", 196, 134, 170, 116, "Q", 150, 134, 126, 118, "Q", 104, 136, 86, 118,
                            "Q", 56, 126, 44, 160, "Z"), hair))
    parts.append(shine(112, 70, 18, 6, -20))
    parts += cheeks(80, 220, 208)
    for x, y in ((70, 200), (82, 206), (76, 212), (218, 200), (230, 206), (224, 212)):
        parts.append(circle(x, y, 2.6, fill="#c97a52"))
    return parts


def body(doc):
    shirt = doc.linear("boy-shirt", [(0, SHIRT), (1, SHIRT_DARK)])
    parts = []
    for x in (128, 172):  # legs and sneakers
        flip = -1 if x < 150 else 1
        parts += limb(x, 150, x, 192, 22, SKIN)
        parts.append(outlined(d("M", x - 26, 200, "L", x + 26, 200, "Q", x + 28, 212, x + 20, 212,
                                "L", x - 20, 212, "Q", x - 28, 212, x - 26, 200, "Z"), "#ffffff"))
        parts.append(outlined(d("M", x - 16, 186, "Q", x, 180, x + 16, 186, "Q", x + 30 * flip, 196, x + 22 * flip, 204,
                                "L", x - 22 * flip, 204, "Q", x - 20 * flip, 194, x - 16, 186, "Z"), "#f0445c"))
    parts.append(ellipse(150, 36, 18, 14, fill=SKIN, **ol()))
    parts.append(outlined(d("M", 104, 130, "L", 196, 130, "L", 202, 160, "Q", 204, 168, 196, 168, "L", 158, 168,
                            "L", 150, 154, "L", 142, 168, "L", 104, 168, "Q", 96, 168, 98, 160, "Z"), SHORTS))
    for x0, x1 in ((102, 66), (198, 234)):  # arms
        parts += limb(x0, 70, x1, 124, 19, SKIN)
        parts.append(circle(x1, 130, 15, fill=SKIN, **ol()))
    parts.append(outlined(d("M", 120, 40, "Q", 150, 54, 180, 40, "L", 212, 54, "L", 226, 84, "L", 202, 94,
                            "L", 198, 136, "L", 102, 136, "L", 98, 94, "L", 74, 84, "L", 88, 54, "Z"), shirt))
    parts.append(path(d("M", 124, 42, "Q", 150, 62, 176, 42), fill="none", **ol(5)))
    star = [(150, 70), (158, 88), (178, 90), (163, 103), (168, 122), (150, 111), (132, 122), (137, 103),
            (122, 90), (142, 88)]
    parts.append(polygon(star, fill="#ffd23f", **ol(5)))
    return parts


def palette():
    return {"skin": SKIN, "hair": HAIR, "main": SHIRT}
