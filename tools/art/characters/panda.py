"""The panda (kind 4): round white head, dark ears and eye patches, a mint
bandana and a soft belly."""

from face import Face
from parts import cheeks, limb, ol, outlined, shine
from svgkit import circle, d, ellipse, path

KIND = 4
NAME = "Panda"
WHITE = "#ffffff"
DARK = "#3d3547"
MINT, MINT_DARK = "#5fe0bd", "#33c49e"

FACE = Face(eyes_size=(200, 104), eyes_pivot=(100, 62), eye_dx=48, eye_rx=22, eye_ry=26,
            iris="#6b4a32", lid=DARK, eyeline="#f6f0ff", brow=DARK, mouth_w=24)
EYES_AT = (150, 156)
MOUTH_AT = (150, 222)

UNIQUE_EYES = ("heart",)
SMILES = {0: "small", 1: "open"}


def head(doc):
    parts = []
    for x in (56, 244):
        parts.append(circle(x, 72, 38, fill=DARK, **ol()))
        parts.append(circle(x, 76, 18, fill="#6a5d78"))
    parts.append(ellipse(150, 160, 118, 104, fill=WHITE, **ol()))
    for x, rot in ((102, 28), (198, -28)):  # eye patches around the eye frames
        parts.append(ellipse(0, 0, 36, 44, fill=DARK, transform=f"translate({x},{162}) rotate({rot})"))
    parts.append(path(d("M", 134, 190, "Q", 150, 184, 166, 190, "Q", 166, 204, 150, 208, "Q", 134, 204, 134, 190, "Z"),
                      fill=DARK, **ol(5)))
    parts.append(path(d("M", 150, 208, "L", 150, 216), fill="none", **ol(5)))
    parts.append(shine(100, 86, 22, 8, -25))
    parts += cheeks(62, 238, 206, 16, 10)
    return parts


def body(doc):
    parts = []
    for x in (124, 176):  # legs with paw pads
        parts += limb(x, 150, x, 196, 34, DARK)
        parts.append(ellipse(x, 208, 14, 7, fill="#ff9fb8"))
    parts.append(ellipse(150, 108, 70, 74, fill=WHITE, **ol()))
    parts.append(ellipse(150, 120, 40, 44, fill="#f1ecf6"))
    for x0, x1 in ((94, 60), (206, 240)):  # arms
        parts += limb(x0, 66, x1, 120, 30, DARK)
    parts.append(path(d("M", 98, 44, "Q", 150, 74, 202, 44), fill="none", stroke="#3b2a4a", stroke_width=28,
                      stroke_linecap="round"))
    parts.append(path(d("M", 98, 44, "Q", 150, 74, 202, 44), fill="none", stroke=MINT, stroke_width=14,
                      stroke_linecap="round"))
    parts.append(outlined(d("M", 132, 58, "L", 168, 58, "L", 150, 96, "Z"), MINT_DARK))
    return parts


def palette():
    return {"skin": WHITE, "patches": DARK, "main": MINT}
