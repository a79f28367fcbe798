#!/usr/bin/python3
"""Writes the home screen and shared art under assets/Art/.

Run from anywhere:  /usr/bin/python3 tools/art/home/generate.py
Needs python3-fonttools and fonts-comfortaa (Debian) for the title lettering.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import checksvg  # noqa: E402
import cupcake  # noqa: E402
import kitchen  # noqa: E402
import svgkit  # noqa: E402
import title  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
HOME = os.path.join(ROOT, "assets", "Art", "Home")
COMMON = os.path.join(ROOT, "assets", "Art", "Common")

# Pivots and atlas membership; every picture here uses the defaults for now.
SPRITES = """{
  "defaults": { "pivot": [0.5, 0.5], "pixelsPerUnit": 100 },
  "sprites": {}
}
"""


def icon():
    doc = svgkit.Document(256, 256)
    doc.add(cupcake.cupcake(doc, "strawberry"))
    return doc


def main():
    os.makedirs(HOME, exist_ok=True)
    os.makedirs(COMMON, exist_ok=True)
    outputs = {
        os.path.join(HOME, "background.svg"): kitchen.build(),
        os.path.join(HOME, "title.svg"): title.build(),
        os.path.join(COMMON, "cupcake_icon.svg"): icon(),
    }
    failed = False
    for filename, doc in outputs.items():
        doc.save(filename)
        print(f"{os.path.relpath(filename, ROOT)}: {os.path.getsize(filename)} bytes")
        for problem in checksvg.check(filename, doc.width, doc.height):
            print(f"  {problem}")
            failed = True
    for folder in (HOME, COMMON):
        with open(os.path.join(folder, "sprites.json"), "w", encoding="utf-8") as f:
            f.write(SPRITES)
    json.loads(SPRITES)
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
