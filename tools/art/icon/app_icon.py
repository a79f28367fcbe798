#!/usr/bin/python3
"""Draws the game's application icon: the house cupcake on a rounded tile.

Run from anywhere:  /usr/bin/python3 tools/art/icon/app_icon.py
Writes assets/Art/Common/app_icon.svg (256 x 256), the picture the window shows as its icon,
and the PNG files of the desktop's icon theme rasterised from it exactly as the game draws SVG
(tools/art/svg2png.c, built here with cc and the SDL2_image development files):
app/desktop/icons/hicolor/<n>x<n>/apps/com.mebo.cupcakebakery.png. The install step puts those
and the SVG (as the scalable icon) in share/icons/hicolor. Uses the home art's SVG writer,
cupcake and check.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
HOME_ART = os.path.join(HERE, "..", "home")
sys.path.insert(0, HOME_ART)
sys.dont_write_bytecode = True

import checksvg  # noqa: E402
import cupcake  # noqa: E402
from svgkit import OUTLINE, Document, circle, polygon, rect, translate  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "Art", "Common", "app_icon.svg")
THEME = os.path.join(ROOT, "app", "desktop", "icons", "hicolor")
APP_ID = "com.mebo.cupcakebakery"
SIZE = 256
PNG_SIZES = (32, 48, 64, 128, 256, 512)


def sparkle(cx, cy, r, fill):
    """A four-pointed star, as a polygon."""
    k = r * 0.3
    pts = [(cx, cy - r), (cx + k, cy - k), (cx + r, cy), (cx + k, cy + k),
           (cx, cy + r), (cx - k, cy + k), (cx - r, cy), (cx - k, cy - k)]
    return polygon(pts, fill=fill, stroke=OUTLINE, stroke_width=3, stroke_linejoin="round")


def build():
    doc = Document(SIZE, SIZE)
    tile = doc.linear("tile", [(0, "#c8f2e2"), (1, "#8fdcc4")])
    glow = doc.radial("glow", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)], cx="50%", cy="50%", r="50%")
    doc.add(
        # The tile: a soft mint square with round corners and the house's dark outline.
        rect(10, 10, 236, 236, r=56, fill=tile, stroke=OUTLINE, stroke_width=8),
        circle(128, 118, 92, fill=glow),
        rect(30, 24, 120, 14, r=7, fill="#ffffff", fill_opacity="0.55"),
        sparkle(52, 66, 15, "#ffd24d"),
        sparkle(206, 80, 11, "#ff9cc2"),
        sparkle(210, 196, 9, "#ffffff"),
        # The cupcake, drawn on its own 256 grid, shrunk into the tile.
        cupcake.cupcake(doc, "strawberry", transform=translate(28, 30, 0.78)),
    )
    return doc


def main():
    doc = build()
    doc.save(OUT)
    print(f"{os.path.relpath(OUT, ROOT)}: {os.path.getsize(OUT)} bytes")
    problems = checksvg.check(OUT, doc.width, doc.height)
    for problem in problems:
        print(f"  {problem}")
    if problems:
        sys.exit(1)
    with tempfile.TemporaryDirectory() as tmp:
        tool = os.path.join(tmp, "svg2png")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"], check=True,
                               capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O1", "-o", tool, os.path.join(HERE, "..", "svg2png.c"), *flags], check=True)
        for n in PNG_SIZES:
            folder = os.path.join(THEME, f"{n}x{n}", "apps")
            os.makedirs(folder, exist_ok=True)
            png = os.path.join(folder, f"{APP_ID}.png")
            subprocess.run([tool, OUT, png, str(n), str(n)], check=True, stdout=subprocess.DEVNULL)
            print(f"{os.path.relpath(png, ROOT)}: {os.path.getsize(png)} bytes")


if __name__ == "__main__":
    main()
