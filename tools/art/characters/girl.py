"""The girl (kind 0): chestnut pigtails with pink ties, a bow, a pink dress
under a white baking apron."""

from face import Face
from parts import cheeks, limb, ol, outlined, shine
from svgkit import circle, d, ellipse, path

KIND = 0
NAME = "Girl"
SKIN = "#ffd9c4"
HAIR, HAIR_LIGHT = "#a65a35", "#c97b4f"
PINK, PINK_DARK = "#ff7fb4", "#e8609b"

FACE = Face(eyes_size=(200, 104), eyes_pivot=(100, 62), eye_dx=46, eye_rx=24, eye_ry=28,
            iris="#3aa7e0", lid=SKIN, brow=HAIR, lashes=True, mouth_w=28)
EYES_AT = (150, 166)    # eyes pivot on the head, head pixels
MOUTH_AT = (150, 218)   # mouth pivot on the head

UNIQUE_EYES = ("wink",)
SMILES = {0: "smile", 3: "open", 4: "grin", 5: "small", 11: "lopsided", 20: "cheeky"}


def _bow(x, y):
    loop = dict(fill=PINK, **ol(6))
    return [path(d("M", x, y, "C", x - 26, y - 30, x - 44, y + 4, x - 30, y + 16, "C", x - 18, y + 24, x - 6, y + 10, x, y, "Z"), **loop),
            path(d("M", x, y, "C", x + 26, y - 30, x + 44, y + 4, x + 30, y + 16, "C", x + 18, y + 24, x + 6, y + 10, x, y, "Z"), **loop),
            circle(x, y + 2, 9, fill=PINK_DARK, **ol(6)),
            shine(x - 24, y - 6, 6, 3, -40), shine(x + 20, y - 8, 6, 3, 40)]


def head(doc):
    hair = doc.linear("girl-hair", [(0, HAIR_LIGHT), (1, HAIR)])
    parts = []
    for x, flip in ((40, -1), (260, 1)):  # pigtails behind the head
        parts += [ellipse(x, 196, 34, 44, fill=hair, **ol()),
                  path(d("M", x - 16 * flip, 230, "Q", x, 262, x + 10 * flip, 240), fill="none", **ol(5)),
                  ellipse(x - 12 * flip, 150, 16, 12, fill=PINK, **ol(6))]
    parts.append(ellipse(150, 148, 124, 112, fill=hair, **ol()))
    parts.append(ellipse(150, 164, 106, 100, fill=SKIN, **ol()))
    fringe = ("M", 254, 160, "Q", 246, 120, 220, 112, "Q", 200, 132, 176, 110,
              "Q", 150, 136, 124, 110, "Q", 100, 134, 82, 112, "Q", 56, 122, 46, 160)
    parts.append(path(d("M", 46, 160, "C", 36, 50, 264, 50, 254, 160, *fringe[3:], "Z"), fill=hair))
    parts.append(path(d(*fringe), fill="none", **ol()))
    parts.append(shine(110, 62, 24, 8, -12))
    parts += cheeks(78, 222, 204)
    parts += _bow(216, 58)
    return parts


def body(doc):
    dress = doc.linear("girl-dress", [(0, PINK), (1, PINK_DARK)])
    parts = []
    for x in (128, 172):  # legs with socks and shoes
        parts += limb(x, 150, x, 196, 22, SKIN)
        parts += limb(x, 184, x, 196, 22, "#ffffff")
        parts.append(ellipse(x + (-6 if x < 150 else 6), 204, 20, 11, fill="#e8405a", **ol()))
        parts.append(ellipse(x + (-10 if x < 150 else 2), 200, 6, 2.5, fill="#ffffff", fill_opacity="0.6"))
    parts.append(ellipse(150, 36, 18, 14, fill=SKIN, **ol()))
    parts.append(outlined(d("M", 118, 40, "Q", 150, 52, 182, 40, "Q", 200, 44, 204, 60,
                            "L", 230, 158, "Q", 232, 170, 218, 170, "L", 82, 170,
                            "Q", 68, 170, 70, 158, "L", 96, 60, "Q", 100, 44, 118, 40, "Z"), dress))
    for x0, x1 in ((104, 62), (196, 238)):  # arms
        parts += limb(x0, 66, x1, 124, 19, SKIN)
        parts.append(circle(x1, 130, 15, fill=SKIN, **ol()))
    for x in (104, 196):  # puff sleeves
        parts.append(ellipse(x, 60, 20, 17, fill=PINK, **ol()))
    parts.append(outlined(d("M", 122, 78, "L", 178, 78, "Q", 184, 78, 186, 86, "L", 194, 150,
                            "Q", 196, 160, 186, 160, "L", 114, 160, "Q", 104, 160, 106, 150,
                            "L", 114, 86, "Q", 116, 78, 122, 78, "Z"), "#ffffff"))
    parts.append(path(d("M", 150, 140, "C", 130, 124, 134, 106, 150, 116, "C", 166, 106, 170, 124, 150, 140, "Z"),
                      fill="#ff5d8f", **ol(5)))
    parts.append(path(d("M", 126, 56, "L", 122, 78, "M", 174, 56, "L", 178, 78), fill="none", **ol(5)))
    return parts


def palette():
    return {"skin": SKIN, "hair": HAIR, "main": PINK}
