#!/usr/bin/python3
"""Contact sheet of the selection art, rasterised exactly as the game does.

    /usr/bin/python3 tools/art/select/sheet.py OUT.png [SVG2PNG]

Top row: each card with its character standing on the floor at the size the
screen shows it (the 320 x 480 box scaled 1.3), at half size. Below: the bare
cards at half size, then the badges and the dots, then the ribbon, at full size. Without SVG2PNG
it builds tools/art/svg2png.c into a temporary folder (needs gcc, pkg-config
and libsdl2-image-dev).
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, "..", "characters"))
sys.path.insert(2, os.path.join(HERE, "..", "gameplay"))
sys.dont_write_bytecode = True

import generate  # noqa: E402  (first: gkit puts tools/art/home at the front of the path)
import cards  # noqa: E402
import pngkit  # noqa: E402
import strips  # noqa: E402

BACK = (143, 184, 200, 255)
PAD = 16
SCALE = 1.3


def main():
    out = sys.argv[1]
    manifest = json.load(open(os.path.join(strips.ART, "frames.json"), encoding="utf-8"))
    with tempfile.TemporaryDirectory() as tmp:
        if len(sys.argv) > 2:
            tool = sys.argv[2]
        else:
            tool = os.path.join(tmp, "svg2png")
            flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"], check=True,
                                   capture_output=True, text=True).stdout.split()
            subprocess.run(["gcc", "-O2", "-o", tool, os.path.join(HERE, "..", "svg2png.c"), *flags], check=True)

        def raster(name, w=None, h=None):
            png = os.path.join(tmp, f"{name}_{w}.png")
            size = [str(w), str(h)] if w else []
            subprocess.run([tool, os.path.join(generate.OUT, name + ".svg"), png, *size], check=True,
                           stdout=subprocess.DEVNULL)
            return pngkit.load(png)

        chars = strips.Raster(tool, tmp)
        # The card drawn 1/1.3 of its size against the character at 1:1 is the screen's picture.
        cw, ch = round(cards.W / SCALE), round(cards.H / SCALE)
        staged = []
        for c in manifest["characters"]:
            k = c["kind"]
            img = raster(f"theme_card_{k}", cw, ch)
            fx, fy = round(cards.CX / SCALE), round(cards.FEET_Y / SCALE)
            img.over(strips.assembled(chars, c), fx - strips.CHAR_W // 2, fy - strips.CHAR_H)
            staged.append(img.half())
        bare = [raster(f"theme_card_{k}", cards.W // 2, cards.H // 2) for k in range(5)]
        small = [raster(n) for n in ("play_badge", "play_badge_pressed", "focus_dot", "focus_dot_selected")]
        title = raster("select_title")
        tw, th = staged[0].w, staged[0].h
        width = PAD + 5 * (max(tw, bare[0].w) + PAD)
        height = PAD + th + PAD + bare[0].h + PAD + 200 + PAD + title.h + PAD
        sheet = pngkit.Image(width, height, BACK)
        for i in range(5):
            sheet.over(staged[i], PAD + i * (tw + PAD), PAD)
            sheet.over(bare[i], PAD + i * (bare[0].w + PAD), 2 * PAD + th)
        y = 3 * PAD + th + bare[0].h
        x = PAD
        for img in small:
            sheet.over(img, x, y + (200 - img.h) // 2)
            x += img.w + PAD
        sheet.over(title, PAD, y + 200 + PAD)
        sheet.save(out)
        print(out)


if __name__ == "__main__":
    main()
