#!/usr/bin/python3
"""Writes the end-of-session scene's own art under assets/Art/EndSession/.

Run from anywhere:  /usr/bin/python3 tools/art/endsession/generate.py [NAME ...]

Every picture is listed once in PICTURES with its size and pivot; the script
draws it, writes sprites.json from the same table, checks each SVG against what
the game's rasteriser draws and its size. It exits non-zero on a problem.

counter (1800 x 560): the counter the finished cupcake stands on. A worktop
with a rounded front edge and a soft shine on top (its surface is the top 70
pixels; the cupcake's plate stands 40 px below the top edge), a cream cabinet
under it with three doors and round knobs, and a plinth. It is wider than a
phone held upright, so it runs off both sides there; on a wide landscape it is
a kitchen island in the middle of the floor.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "home"))
sys.path.insert(1, os.path.join(HERE, "..", "gameplay"))
sys.dont_write_bytecode = True

import picturefolder  # noqa: E402
from gkit import WHITE, darker, lighter  # noqa: E402
from svgkit import OUTLINE, Document, circle, ellipse, rect  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "Art", "EndSession")
MAX_BYTES = 30_000
CANVAS = {"referenceResolution": [945, 2048], "matchWidthOrHeight": 1}

W, H = 1800, 560
TOP = "#f7a8c8"       # the worktop
CABINET = "#fff3ea"   # the doors' cream
PLINTH = "#e58bb0"
OL = dict(stroke=OUTLINE, stroke_width=8, stroke_linejoin="round")


def counter():
    doc = Document(W, H)
    top = doc.linear("top", [(0, lighter(TOP, 0.25)), (0.6, TOP), (1, darker(TOP, 0.12))])
    front = doc.linear("front", [(0, CABINET), (1, darker(CABINET, 0.06))])
    # the cabinet and its plinth
    doc.add(rect(40, 480, W - 80, 70, 18, fill=PLINTH, **OL))
    doc.add(rect(30, 90, W - 60, 400, 22, fill=front, **OL))
    doors = 3
    gap = 26
    inner = W - 60 - 2 * 40
    door_w = (inner - (doors - 1) * gap) / doors
    for k in range(doors):
        x = 70 + k * (door_w + gap)
        doc.add(rect(x, 130, door_w, 320, 26, fill=lighter(CABINET, 0.3), **OL))
        doc.add(rect(x + 34, 164, door_w - 68, 252, 20, fill="none", stroke=darker(CABINET, 0.14), stroke_width=6))
        # a round yellow knob at the top middle of each door
        kx = x + door_w / 2
        doc.add(circle(kx, 150 + 28, 16, fill="#ffd34d", **dict(OL, stroke_width=6)))
        doc.add(circle(kx - 5, 150 + 23, 5, fill=WHITE, fill_opacity="0.8"))
    # the worktop: a slab with a rounded front edge over the cabinet
    doc.add(rect(8, 26, W - 16, 84, 30, fill=darker(TOP, 0.2), **OL))
    doc.add(rect(8, 12, W - 16, 76, 30, fill=top, **OL))
    doc.add(rect(60, 26, W - 120, 12, 6, fill=WHITE, fill_opacity="0.45"))
    for x in (240, 900, 1560):
        doc.add(ellipse(x, 60, 60, 7, fill=WHITE, fill_opacity="0.25"))
    return doc


PICTURES = {"counter": (counter, (W, H), (0.5, 0.5), {})}


def main(only=None):
    return picturefolder.write(OUT, ROOT, PICTURES, MAX_BYTES, {}, canvas=CANVAS, only=only)


if __name__ == "__main__":
    sys.exit(main(set(sys.argv[1:]) or None))
