#!/usr/bin/python3
"""Check strips of the characters, rasterised exactly as the game does:
docs/screenshots/characters/<kind>_frames.png (the character at rest, then
every eye frame "E nn" and mouth frame "M nn" on its head, at half size) and
all.png (the five characters side by side).

Run after generate.py:  /usr/bin/python3 tools/art/characters/strips.py [SVG2PNG]
Without SVG2PNG it builds tools/art/svg2png.c into a temporary folder (needs
gcc, pkg-config and libsdl2-image-dev).
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import pngkit  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ART = os.path.join(ROOT, "assets", "Art", "Characters")
OUT = os.path.join(ROOT, "docs", "screenshots", "characters")
BACK = (238, 232, 246, 255)
TILE_BACK = (250, 247, 252, 255)
INK = (59, 42, 74, 255)
CHAR_W, CHAR_H = 300, 460
PER_ROW = 7


class Raster:
    def __init__(self, tool, tmp):
        self.tool, self.tmp, self.cache = tool, tmp, {}

    def __call__(self, svg):
        if svg not in self.cache:
            png = os.path.join(self.tmp, f"{len(self.cache)}.png")
            subprocess.run([self.tool, svg, png], check=True, stdout=subprocess.DEVNULL)
            self.cache[svg] = pngkit.load(png)
        return self.cache[svg]


def top_left(pivot_at, size, pivot_up):
    """Top-left corner of a picture whose pivot (y up from its bottom) lands on `pivot_at` (y down)."""
    return pivot_at[0] - pivot_up[0], pivot_at[1] - (size[1] - pivot_up[1])


def face_on_head(raster, c, eyes, mouth):
    """The head with the given frame numbers on it, in head pixels."""
    folder = os.path.join(ART, str(c["kind"]))
    head = c["head"]
    img = pngkit.Image(*head["size"])
    img.over(raster(os.path.join(folder, "head.svg")), 0, 0)
    pivot = (head["pivot"][0], head["size"][1] - head["pivot"][1])
    for part, n in (("eyes", eyes), ("mouth", mouth)):
        p = c[part]
        at = (pivot[0] + p["onHead"][0], pivot[1] - p["onHead"][1])
        x, y = top_left(at, p["size"], p["pivot"])
        img.over(raster(os.path.join(folder, f"{c['kind']:02}_{part}_{n}.svg")), x, y)
    return img


def assembled(raster, c, eyes="00", mouth="00"):
    """The whole character on a CHAR_W x CHAR_H canvas, feet at the bottom middle."""
    folder = os.path.join(ART, str(c["kind"]))
    img = pngkit.Image(CHAR_W, CHAR_H)
    body, head = c["body"], c["head"]
    feet = (CHAR_W // 2, CHAR_H)
    img.over(raster(os.path.join(folder, "body.svg")), *top_left(feet, body["size"], body["pivot"]))
    neck = (feet[0] + head["onBody"][0], feet[1] - head["onBody"][1])
    img.over(face_on_head(raster, c, eyes, mouth), *top_left(neck, head["size"], head["pivot"]))
    return img


def strip(raster, c):
    head = c["head"]
    pivot_y = head["size"][1] - head["pivot"][1]
    mid_y = pivot_y - (c["eyes"]["onHead"][1] + c["mouth"]["onHead"][1]) // 2
    cw, ch = 260, 240
    cx0, cy0 = head["size"][0] // 2 - cw // 2, max(0, min(head["size"][1] - ch, mid_y - ch // 2))
    tiles = [("E", n, n, "00") for n in c["eyes"]["frames"]]
    tiles += [("M", n, "00", n) for n in c["mouth"]["frames"]]
    rows = [[t for t in tiles if t[0] == "E"], [t for t in tiles if t[0] == "M"]]
    rows = [r[i:i + PER_ROW] for r in rows for i in range(0, len(r), PER_ROW)]
    tw, th = cw // 2 + 10, ch // 2 + 26
    width = CHAR_W + 40 + PER_ROW * tw + 10
    height = max(CHAR_H + 40, 20 + len(rows) * th + 10)
    img = pngkit.Image(width, height, BACK)
    img.over(assembled(raster, c), 20, 20)
    for r, row in enumerate(rows):
        for i, (part, n, eyes, mouth) in enumerate(row):
            x, y = CHAR_W + 40 + i * tw, 20 + r * th
            img.fill(x, y, cw // 2, ch // 2, TILE_BACK)
            img.over(face_on_head(raster, c, eyes, mouth).crop(cx0, cy0, cw, ch).half(), x, y)
            pngkit.label(img, x + 2, y + ch // 2 + 6, f"{part} {n}", 3, INK)
    return img


def main():
    manifest = json.load(open(os.path.join(ART, "frames.json"), encoding="utf-8"))
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        tool = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tmp, "svg2png")
        if len(sys.argv) <= 1:
            flags = subprocess.run(["pkg-config", "--cflags", "--libs", "SDL2_image", "sdl2"], check=True,
                                   capture_output=True, text=True).stdout.split()
            subprocess.run(["gcc", "-O2", os.path.join(ROOT, "tools", "art", "svg2png.c"), "-o", tool, *flags],
                           check=True)
        raster = Raster(tool, tmp)
        everyone = pngkit.Image(20 + len(manifest["characters"]) * (CHAR_W + 20), CHAR_H + 40, BACK)
        for i, c in enumerate(manifest["characters"]):
            strip(raster, c).save(os.path.join(OUT, f"{c['kind']}_frames.png"))
            everyone.over(assembled(raster, c), 20 + i * (CHAR_W + 20), 20)
            print(f"{c['kind']}_frames.png")
        everyone.save(os.path.join(OUT, "all.png"))


if __name__ == "__main__":
    main()
