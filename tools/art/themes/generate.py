#!/usr/bin/python3
"""Writes the five themes' baking items under assets/Themes/{kind}/.

Run from anywhere:  /usr/bin/python3 tools/art/themes/generate.py

Per kind: the flavour bottles, baked cakes, cups, plates, frostings,
sprinkles, toppings and their thumbnails as SVG, each folder's sprites.json,
and for the witch the pouring pictures and drops.json. Every SVG is checked
against what the game's rasteriser draws; the script exits non-zero on a
problem and removes pictures that are no longer drawn.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, "..", "home"))
sys.dont_write_bytecode = True

import bottles  # noqa: E402
import cakes  # noqa: E402
import checksvg  # noqa: E402
import cups  # noqa: E402
import frostings  # noqa: E402
import plates  # noqa: E402
import sprinkles  # noqa: E402
import toppings  # noqa: E402
from palette import FLAVOURS, KINDS  # noqa: E402
from svgkit import Document, group  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "Themes")
MAX_BYTES = 25_000
ITEMS = 8

CUP, PLATE, FROSTING, CAKE = (420, 180), (620, 150), (420, 270), (360, 240)
BOTTLE, DROP = (bottles.W, bottles.H), (40, 60)
SPRINKLE, TOPPING, THUMB = (sprinkles.SIZE, sprinkles.SIZE), (toppings.SIZE, toppings.SIZE), (150, 150)
VARIANTS = (1, 4, 6)  # sprinkle items that also come in three variants


def thumb_size(size, width):
    return width, round(size[1] * width / size[0])


class Folder:
    """One output folder: its pictures and its sprites.json."""

    def __init__(self, kind, rel, atlas=None):
        self.rel = f"Themes/{kind}/{rel}"
        self.path = os.path.join(OUT, str(kind), *rel.split("/"))
        self.atlas = f"{self.rel}/{atlas}" if atlas else None
        self.sprites = {}
        self.docs = {}

    def add(self, name, size, parts, pivot=(0.5, 0.5), scale=1.0):
        doc = Document(*size)
        parts = parts(doc) if callable(parts) else parts
        if scale != 1.0:
            parts = [group(parts, f"scale({scale:.4g})")]
        doc.add(*parts)
        self.docs[name] = doc
        self.sprites[name] = {"size": list(size), "pivot": list(pivot)}

    def sprites_json(self):
        out = {}
        if self.atlas:
            out["atlas"] = self.atlas
        # Made at the scale the gameplay canvas shows them, not at their drawn size.
        out["canvas"] = {"referenceResolution": [945, 2048], "matchWidthOrHeight": 1}
        out["defaults"] = {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}
        out["sprites"] = self.sprites
        return compact_json(out)


def compact_json(value):
    """Indented JSON with short number lists kept on one line ("size": [420, 180])."""
    text = json.dumps(value, indent=2)
    return re.sub(r"\[\s+([-0-9.]+),\s+([-0-9.]+)\s+\]", r"[\1, \2]", text) + "\n"


def flavours(kind):
    f = Folder(kind, "00Flavours", "Flavours")
    drops = {}
    draw = bottles.DRAW[kind]
    for n, (first, second) in enumerate(FLAVOURS[kind]):
        name = f"flavour_{n:02}"
        f.add(name, BOTTLE, lambda doc: draw(doc, first, second, n)[0])
        if kind == 2:
            f.add(f"{name}_01", BOTTLE, lambda doc: draw(doc, first, second, n, uncorked=True)[0])
            f.add(f"{name}_drop1", DROP, bottles.witch_drop(first))
            mx, my = draw(Document(*BOTTLE), first, second, n, uncorked=True)[1]
            drops[name] = [round(mx - BOTTLE[0] / 2), round(BOTTLE[1] / 2 - my)]
    return f, drops


def baked(kind):
    f = Folder(kind, "02Cakes")
    for n, (first, second) in enumerate(FLAVOURS[kind]):
        f.add(f"item_{n:02}", CAKE, lambda doc: cakes.cake(doc, first, second, n), pivot=(0.5, 0))
    return f


def items(kind, rel, name, size, pivot, draw, thumb_rel, thumb_name, thumb_width):
    full = Folder(kind, rel)
    tsize = thumb_size(size, thumb_width)
    thumb = Folder(kind, thumb_rel, thumb_rel.split("/")[-1])
    for i in range(ITEMS):
        full.add(f"{name}_{i:02}", size, lambda doc: draw(doc, kind, i), pivot=pivot)
        thumb.add(f"{thumb_name}_{i:02}", tsize, lambda doc: draw(doc, kind, i), scale=tsize[0] / size[0])
    return [full, thumb]


def sprinkle_folders(kind):
    full = Folder(kind, "05Sprinkles", "Sprinkles")
    thumb = Folder(kind, "Thumbs/Sprinkles", "Sprinkles")
    for i in range(ITEMS):
        full.add(f"sprinkle_{i:02}", SPRINKLE, lambda doc: sprinkles.draw(doc, kind, i, None))
        if i in VARIANTS:
            for v in range(3):
                full.add(f"sprinkle_{i:02}_{v}", SPRINKLE, lambda doc: sprinkles.draw(doc, kind, i, v))
        thumb.add(f"sprinkle_{i:02}", THUMB, lambda doc: sprinkles.draw(doc, kind, i, None, big=True))
    return [full, thumb]


def topping_folders(kind):
    full = Folder(kind, "06Toppings", "Toppings")
    thumb = Folder(kind, "Thumbs/Toppings", "Toppings")
    for i in range(ITEMS):
        full.add(f"topping_{i:02}", TOPPING, lambda doc: toppings.draw(doc, kind, i))
        thumb.add(f"topping_{i:02}", THUMB, lambda doc: toppings.draw(doc, kind, i), scale=THUMB[0] / TOPPING[0])
    return [full, thumb]


def folders(kind):
    fl, drops = flavours(kind)
    out = [fl, baked(kind)]
    out += items(kind, "01Cups", "item", CUP, (0.5, 0), cups.draw, "Thumbs/Cups", "cup", 200)
    out += items(kind, "03Plates", "item", PLATE, (0.5, 0.5), plates.draw, "Thumbs/Plates", "plate", 220)
    out += items(kind, "04Frostings", "item", FROSTING, (0.5, 0.35), frostings.draw,
                 "Thumbs/Frostings", "frosting", 200)
    out += sprinkle_folders(kind)
    out += topping_folders(kind)
    return out, drops


def write(folder):
    """Saves the folder's pictures and sprites.json; returns the problems found."""
    os.makedirs(folder.path, exist_ok=True)
    problems = []
    for name, doc in folder.docs.items():
        filename = os.path.join(folder.path, name + ".svg")
        doc.save(filename)
        size = os.path.getsize(filename)
        if size > MAX_BYTES:
            problems.append(f"{folder.rel}/{name}.svg: {size} bytes, over {MAX_BYTES}")
        problems += [f"{folder.rel}/{name}.svg: {p}" for p in checksvg.check(filename, doc.width, doc.height)]
    for old in os.listdir(folder.path):
        if old.endswith(".svg") and old[:-4] not in folder.docs:
            os.remove(os.path.join(folder.path, old))
    with open(os.path.join(folder.path, "sprites.json"), "w", encoding="utf-8") as f:
        f.write(folder.sprites_json())
    return problems


def main():
    only = {int(a) for a in sys.argv[1:]} or set(KINDS)
    problems, count = [], 0
    for kind in sorted(only):
        made, drops = folders(kind)
        for folder in made:
            problems += write(folder)
            count += len(folder.docs)
            print(f"{folder.rel}: {len(folder.docs)} pictures")
        if drops:
            with open(os.path.join(OUT, str(kind), "00Flavours", "drops.json"), "w", encoding="utf-8") as f:
                f.write(compact_json(drops))
    print(f"{count} pictures")
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)


if __name__ == "__main__":
    main()
