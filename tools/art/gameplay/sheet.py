#!/usr/bin/python3
"""Contact sheet of the gameplay art, rasterised exactly as the game does.

    /usr/bin/python3 tools/art/gameplay/sheet.py OUT.png [SVG2PNG] [NAME ...]

Each picture is scaled into a 240 px cell on a blue-grey ground (so the white
tint layers and targets show) and numbered in the order printed. Without
SVG2PNG it builds tools/art/svg2png.c into a temporary folder (needs gcc,
pkg-config and libsdl2-image-dev).
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, "..", "characters"))
sys.dont_write_bytecode = True

import generate  # noqa: E402
import pngkit  # noqa: E402

CELL, PAD, PER_ROW = 240, 12, 8
BACK = (143, 184, 200, 255)
TILE = (166, 200, 214, 255)
INK = (59, 42, 74, 255)


def build_tool(tmp):
    tool = os.path.join(tmp, "svg2png")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"], check=True,
                           capture_output=True, text=True).stdout.split()
    subprocess.run(["gcc", "-O2", "-o", tool, os.path.join(HERE, "..", "svg2png.c"), *flags], check=True)
    return tool


def main():
    out = sys.argv[1]
    tool = sys.argv[2] if len(sys.argv) > 2 and not sys.argv[2] in generate.PICTURES else None
    names = [n for n in sys.argv[2:] if n in generate.PICTURES] or list(generate.PICTURES)
    with tempfile.TemporaryDirectory() as tmp:
        tool = tool or build_tool(tmp)
        rows = (len(names) + PER_ROW - 1) // PER_ROW
        sheet = pngkit.Image(PER_ROW * (CELL + PAD) + PAD, rows * (CELL + PAD + 18) + PAD, BACK)
        for i, name in enumerate(names):
            w, h = generate.PICTURES[name][1]
            s = min(1.0, CELL / w, CELL / h)
            tw, th = max(1, round(w * s)), max(1, round(h * s))
            png = os.path.join(tmp, name + ".png")
            subprocess.run([tool, os.path.join(generate.OUT, name + ".svg"), png, str(tw), str(th)],
                           check=True, stdout=subprocess.DEVNULL)
            x0 = PAD + (i % PER_ROW) * (CELL + PAD)
            y0 = PAD + (i // PER_ROW) * (CELL + PAD + 18)
            sheet.fill(x0, y0, CELL, CELL, TILE)
            sheet.over(pngkit.load(png), x0 + (CELL - tw) // 2, y0 + (CELL - th) // 2)
            pngkit.label(sheet, x0, y0 + CELL + 3, str(i + 1), 3, INK)
            print(f"{i + 1:3} {name}")
        sheet.save(out)


if __name__ == "__main__":
    main()
