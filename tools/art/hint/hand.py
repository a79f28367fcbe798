#!/usr/bin/python3
"""Draws the hint hand: a friendly cartoon glove pointing up with its first finger.

Run from anywhere:  /usr/bin/python3 tools/art/hint/hand.py

Writes assets/Art/Common/hint_hand.svg and its entry in assets/Art/Common/sprites.json.
The sprite's pivot is the tip of the pointing finger, so the game places the fingertip on
what it shows. The drawing kit and the rasteriser check are borrowed from tools/art/home/.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "home"))
sys.dont_write_bytecode = True

import checksvg  # noqa: E402
from svgkit import OUTLINE, Document, ellipse, group, path, rect  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "Art", "Common")

W, H = 240, 300
LINE = 8
GLOVE = "#ffffff"
GLOVE_SHADE = "#e3dcf2"
CUFF = "#ffc93c"
CUFF_SHADE = "#f0a020"
TIP = (96, 14)  # the pointing fingertip, in picture pixels


def hand():
    doc = Document(W, H)
    body = doc.linear("glove", [(0, GLOVE), (1, GLOVE_SHADE)])
    cuff = doc.linear("cuff", [(0, CUFF), (1, CUFF_SHADE)])
    stroke = dict(stroke=OUTLINE, stroke_width=LINE, stroke_linejoin="round", stroke_linecap="round")
    # Soft shadow under the glove.
    doc.add(ellipse(128, 286, 70, 10, fill="#3b2a4a", opacity="0.18"))
    # The three folded fingers, behind the palm.
    for x, y in ((122, 106), (150, 112), (176, 124)):
        doc.add(rect(x - 18, y - 6, 36, 62, 18, fill=body, **stroke))
    # The pointing finger.
    doc.add(rect(TIP[0] - 22, TIP[1] - 4 + LINE / 2, 44, 150, 22, fill=body, **stroke))
    # Palm and back of the hand.
    doc.add(path("M 70 150 Q 66 120 96 124 L 186 140 Q 206 148 204 180 L 198 222 "
                 "Q 190 248 160 250 L 104 250 Q 76 246 70 216 Z", fill=body, **stroke))
    # The thumb, folded across the palm.
    doc.add(path("M 72 168 Q 44 160 40 182 Q 38 202 70 210 L 112 214 Q 130 212 128 196 "
                 "Q 126 182 108 180 Z", fill=body, **stroke))
    # Glove seams on the back.
    seams = dict(stroke=GLOVE_SHADE, stroke_width=6, stroke_linecap="round", fill="none")
    doc.add(path("M 128 170 Q 132 196 128 222", **seams), path("M 158 176 Q 162 200 158 224", **seams))
    # Gloss on the pointing finger.
    doc.add(rect(TIP[0] - 12, TIP[1] + 16, 10, 44, 5, fill="#ffffff", opacity="0.9"))
    # The cuff.
    doc.add(group([rect(84, 244, 120, 40, 18, fill=cuff, **stroke),
                   path("M 98 264 L 190 264", stroke="#ffe59a", stroke_width=6, stroke_linecap="round",
                        fill="none")]))
    return doc


def main():
    if checksvg.save_all({"hint_hand": hand()}, OUT):
        return 1
    sheet = os.path.join(OUT, "sprites.json")
    with open(sheet, encoding="utf-8") as f:
        data = json.load(f)
    data.setdefault("sprites", {})["hint_hand"] = {
        "size": [W, H], "pivot": [round(TIP[0] / W, 4), round(1 - TIP[1] / H, 4)]}
    compact = lambda v: json.dumps(v, separators=(", ", ": "))  # noqa: E731
    entries = ",\n".join(f"    {json.dumps(k)}: {compact(v)}" for k, v in data["sprites"].items())
    with open(sheet, "w", encoding="utf-8") as f:
        f.write("{\n")
        for key in ("canvas", "defaults"):
            if key in data:
                f.write(f'  "{key}": {{ {compact(data[key])[1:-1]} }},\n')
        f.write('  "sprites": {\n' + entries + "\n  }\n}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
