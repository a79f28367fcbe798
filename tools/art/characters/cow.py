"""The cow (kind 1): white with plum spots, cream horns, a pink muzzle and a
blue collar with a golden bell."""

from face import Face
from geometry import ellipse_pts
from parts import cheeks, limb, ol, outlined, shine, spot
from svgkit import circle, d, ellipse, path

KIND = 1
NAME = "Cow"
WHITE, SHADE = "#ffffff", "#efe8f4"
SPOT = "#5b4763"
MUZZLE, MUZZLE_DARK = "#ffb8cc", "#f08fae"
HORN = "#fff0c4"
HOOF = "#6e5a78"

FACE = Face(eyes_size=(200, 104), eyes_pivot=(100, 62), eye_dx=48, eye_rx=23, eye_ry=27,
            iris="#8a5a3c", lid=WHITE, brow=SPOT, mouth_w=24)
EYES_AT = (150, 150)
MOUTH_AT = (150, 236)

UNIQUE_EYES = ("dreamy",)
SMILES = {0: "smile", 4: "open", 15: "small"}


def head(doc):
    parts = []
    for x, flip in ((44, -1), (256, 1)):  # horns, then ears, behind the head
        parts.append(outlined(d("M", x + 50 * -flip, 76, "Q", x + 30 * -flip, 54, x + 8 * -flip, 46,
                                "Q", x + 6 * -flip, 36, x + 16 * -flip, 30, "Q", x + 56 * -flip, 34, x + 74 * -flip, 66, "Z"), HORN))
        parts.append(ellipse(0, 0, 40, 20, fill=WHITE, **ol(),
                             transform=f"translate({x},{118}) rotate({-24 * flip})"))
        parts.append(ellipse(0, 0, 26, 10, fill=MUZZLE, transform=f"translate({x + 4 * flip},{118}) rotate({-24 * flip})"))
    head_shape = ellipse_pts(150, 150, 110, 100, 48)
    parts.append(ellipse(150, 150, 110, 100, fill=WHITE, **ol()))
    parts += spot(head_shape, 250, 78, 40, 36, SPOT)
    parts += spot(head_shape, 50, 198, 30, 34, SPOT)
    parts += spot(head_shape, 88, 76, 26, 19, SPOT)
    parts += spot(head_shape, 150, 236, 110, 40, SHADE)
    parts.append(ellipse(150, 150, 110, 100, fill="none", **ol()))
    parts.append(path(d("M", 128, 58, "Q", 132, 34, 150, 44, "Q", 160, 26, 172, 52), fill=SPOT, **ol(6)))
    parts.append(ellipse(150, 222, 84, 50, fill=MUZZLE, **ol()))
    parts.append(shine(112, 202, 16, 6, -20))
    for x in (122, 178):
        parts.append(ellipse(x, 212, 9, 12, fill=MUZZLE_DARK, **ol(5)))
    parts += cheeks(70, 230, 190, 14, 8)
    return parts


def body(doc):
    parts = []
    for x in (124, 176):  # legs with hooves
        parts += limb(x, 150, x, 196, 30, WHITE)
        parts.append(path(d("M", x - 19, 190, "L", x + 19, 190, "L", x + 19, 206, "Q", x + 19, 214, x + 11, 214,
                            "L", x - 11, 214, "Q", x - 19, 214, x - 19, 206, "Z"), fill=HOOF, **ol()))
    parts.append(path(d("M", 196, 160, "Q", 236, 178, 250, 150), fill="none", **ol(6)))  # tail
    parts.append(ellipse(252, 144, 8, 11, fill=SPOT, **ol(5)))
    belly_shape = ellipse_pts(150, 110, 66, 72, 40)
    parts.append(ellipse(150, 110, 66, 72, fill=WHITE, **ol()))
    parts += spot(belly_shape, 98, 80, 30, 34, SPOT)
    parts += spot(belly_shape, 200, 150, 30, 26, SPOT)
    parts.append(ellipse(150, 124, 36, 40, fill=MUZZLE, fill_opacity="0.55"))
    parts.append(ellipse(150, 110, 66, 72, fill="none", **ol()))
    for x0, x1 in ((96, 64), (204, 236)):  # arms with hooves
        parts += limb(x0, 66, x1, 122, 24, WHITE)
        parts.append(circle(x1, 130, 14, fill=HOOF, **ol()))
    parts.append(path(d("M", 108, 44, "Q", 150, 66, 192, 44), fill="none", stroke="#3b2a4a", stroke_width=22,
                      stroke_linecap="round"))
    parts.append(path(d("M", 108, 44, "Q", 150, 66, 192, 44), fill="none", stroke="#3fa9f5", stroke_width=10,
                      stroke_linecap="round"))
    bell = doc.radial("cow-bell", [(0, "#fff3a0"), (1, "#f2b81f")], cx="35%", cy="30%", r="70%")
    parts.append(path(d("M", 136, 76, "Q", 136, 58, 150, 58, "Q", 164, 58, 164, 76, "L", 168, 86, "L", 132, 86, "Z"),
                      fill=bell, **ol(6)))
    parts.append(circle(150, 89, 5, fill="#3b2a4a"))
    return parts


def palette():
    return {"skin": WHITE, "spots": SPOT, "main": MUZZLE}
