#!/usr/bin/python3
"""Check pictures of the theme items, rasterised exactly as the game does.

Run after generate.py:  /usr/bin/python3 tools/art/themes/sheets.py [OUTDIR]

Writes to OUTDIR (default /tmp/themes-sheets): one contact sheet per theme and
folder (`{kind}_{folder}.png`) and `cupcakes.png`, one assembled cupcake per
theme: plate 03Plates/item_00 centred 60 px below the cake's bottom, cup
01Cups/item_00 with its bottom 30 px below it, cake 02Cakes/item_00, frosting
04Frostings/item_00 with its pivot on the cake's top, and two toppings.
Builds sheet.c with gcc (needs pkg-config and libsdl2-image-dev).
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
THEMES = os.path.join(ROOT, "assets", "Themes")
BACK = "ece4f4"
CELL_BACK = "fbf8fd"
FOLDERS = ("00Flavours", "02Cakes", "01Cups", "03Plates", "04Frostings", "05Sprinkles", "06Toppings",
           "Thumbs/Cups", "Thumbs/Plates", "Thumbs/Frostings", "Thumbs/Sprinkles", "Thumbs/Toppings")


def build(tmp):
    tool = os.path.join(tmp, "sheet")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "SDL2_image", "sdl2"], check=True,
                           capture_output=True, text=True).stdout.split()
    subprocess.run(["gcc", "-O2", os.path.join(HERE, "sheet.c"), "-o", tool, *flags], check=True)
    return tool


def contact(tool, folder, out, cell=None, per_row=6):
    meta = json.load(open(os.path.join(folder, "sprites.json"), encoding="utf-8"))["sprites"]
    names = sorted(meta)
    sizes = [meta[n]["size"] for n in names]
    cw = cell[0] if cell else max(s[0] for s in sizes)
    ch = cell[1] if cell else max(s[1] for s in sizes)
    per_row = min(per_row, len(names))
    rows = (len(names) + per_row - 1) // per_row
    gap = 12
    args = [out, str(gap + per_row * (cw + gap)), str(gap + rows * (ch + gap)), BACK]
    for i, (name, (w, h)) in enumerate(zip(names, sizes)):
        x, y = gap + (i % per_row) * (cw + gap), gap + (i // per_row) * (ch + gap)
        k = min(1.0, cw / w, ch / h)
        args += ["BOX", CELL_BACK, str(x), str(y), str(cw), str(ch)]
        args += [os.path.join(folder, name + ".svg"), str(x + (cw - round(w * k)) // 2),
                 str(y + (ch - round(h * k)) // 2), str(round(w * k)), str(round(h * k))]
    subprocess.run([tool, *args], check=True)


def cupcakes(tool, out):
    """Places the pieces by their sizes and pivots (y up from the cake's bottom)."""
    width, top, bottom = 660, 560, 160
    args = [out, str(20 + 5 * (width + 20)), str(top + bottom + 40), BACK]

    def place(kind, rel, name, x, y, ox):
        meta = json.load(open(os.path.join(THEMES, str(kind), rel, "sprites.json"), encoding="utf-8"))
        s = meta["sprites"][name]
        (w, h), (px, py) = s["size"], s.get("pivot", meta["defaults"]["pivot"])
        left = ox + width // 2 + x - px * w
        top_y = 20 + top - y - (1 - py) * h
        args.extend([os.path.join(THEMES, str(kind), rel, name + ".svg"), str(round(left)), str(round(top_y)),
                     "0", "0"])

    for kind in range(5):
        ox = 20 + kind * (width + 20)
        args.extend(["BOX", CELL_BACK, str(ox), "20", str(width), str(top + bottom)])
        place(kind, "03Plates", "item_00", 0, -60, ox)
        place(kind, "02Cakes", "item_00", 0, 0, ox)
        place(kind, "01Cups", "item_00", 0, -30, ox)
        place(kind, "04Frostings", "item_00", 0, 240, ox)
        place(kind, "06Toppings", "topping_00", -50, 420, ox)
        place(kind, "06Toppings", "topping_04", 60, 400, ox)
    subprocess.run([tool, *args], check=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/themes-sheets"
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        tool = build(tmp)
        for kind in range(5):
            for rel in FOLDERS:
                folder = os.path.join(THEMES, str(kind), rel)
                if os.path.exists(os.path.join(folder, "sprites.json")):
                    name = f"{kind}_{rel.replace('/', '_')}.png"
                    contact(tool, folder, os.path.join(out, name), per_row=12 if "Sprinkles" in rel else 6)
        cupcakes(tool, os.path.join(out, "cupcakes.png"))
    print(out)


if __name__ == "__main__":
    main()
