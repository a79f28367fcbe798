#!/usr/bin/python3
"""Writes the more-games window's art under assets/MeboCore/Art/MoreGames/.

Run from anywhere:  /usr/bin/python3 tools/art/promo/window.py

The pieces around each game's banner picture (the pictures themselves come with the
catalogue): the rounded mask the picture is cut to, the frame drawn over the cut edge, the
name tag behind the title, and the two looks of the banner's button (get the game, play the
installed game). No lettering: the game draws all words itself. Shares the UI art's outline,
gloss and palette (tools/art/ui/generate.py).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "home"))
sys.path.insert(0, os.path.join(HERE, "..", "ui"))
sys.dont_write_bytecode = True

import checksvg  # noqa: E402
import generate as ui  # noqa: E402
from svgkit import OUTLINE, Document, path, rect, rounded_polygon  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "MeboCore", "Art", "MoreGames")

# The mask and the frame share one shape: a 256-pixel square whose corners are quarter
# circles filling a 100-pixel slice border, so the engine's shape mask (which rounds each
# corner to its slice) and the frame meet exactly at any size and density.
SHAPE = 256
RADIUS = 100
BUTTON_DENSITY = 300
LINE = ui.LINE


def banner_mask():
    doc = Document(SHAPE, SHAPE)
    doc.add(rect(0, 0, SHAPE, SHAPE, RADIUS, fill="#ffffff"))
    return doc


def banner_frame():
    """The outline over the cut edge, a thin inner light line, nothing in the middle."""
    doc = Document(SHAPE, SHAPE)
    half = LINE / 2
    doc.add(rect(half, half, SHAPE - LINE, SHAPE - LINE, RADIUS - half, fill="none",
                 stroke=OUTLINE, stroke_width=LINE + 2))
    inner = LINE + 3
    doc.add(rect(inner, inner, SHAPE - 2 * inner, SHAPE - 2 * inner, RADIUS - inner, fill="none",
                 stroke="#ffffff", stroke_width=4, opacity="0.55"))
    return doc


def header_cap():
    """The panel's cream at the top of the scrolling list, its top corners rounded like the
    panel's inner frame and its bottom edge fading out, so banners scrolled up pass softly
    under the title ribbon. Nine-sliced: the corners and the fade keep their size."""
    doc = Document(128, 128)
    fade = doc.linear("cap", [(0, "#fffaf0", 1), (0.625, "#fff9ec", 1), (1, "#fff9ec", 0)])
    r = 30
    doc.add(path(f"M 0 128 L 0 {r} Q 0 0 {r} 0 L {128 - r} 0 Q 128 0 128 {r} L 128 128 Z", fill=fade))
    return doc


def footer_cap():
    """The same cream at the bottom of the list, fading out upwards."""
    doc = Document(64, 64)
    fade = doc.linear("foot", [(0, "#fff0d6", 0), (1, "#fff0d6", 1)])
    doc.add(rect(0, 0, 64, 64, 0, fill=fade))
    return doc


def name_tag():
    """A cream pill behind the game's title; stretches in width."""
    doc = Document(200, 96)
    doc.add(rect(LINE / 2 + 1, LINE / 2 + 6, 200 - LINE - 2, 96 - LINE - 8, 40, fill=OUTLINE,
                 fill_opacity="0.22"))
    fill = doc.linear("tag", [(0, "#fffdf6"), (1, "#ffeccc")])
    doc.add(rect(LINE / 2 + 1, LINE / 2 + 1, 200 - LINE - 2, 96 - LINE - 10, 40, fill=fill,
                 stroke=OUTLINE, stroke_width=LINE))
    return doc


def down_arrow(cx, cy, s):
    """A fat arrow into a tray: "get it"."""
    shaft = [(cx - s * 0.28, cy - s), (cx + s * 0.28, cy - s), (cx + s * 0.28, cy - s * 0.1),
             (cx + s * 0.7, cy - s * 0.1), (cx, cy + s * 0.62), (cx - s * 0.7, cy - s * 0.1),
             (cx - s * 0.28, cy - s * 0.1)]
    tray = [(cx - s * 1.0, cy + s * 0.45), (cx - s * 0.78, cy + s * 0.45),
            (cx - s * 0.78, cy + s * 0.8), (cx + s * 0.78, cy + s * 0.8),
            (cx + s * 0.78, cy + s * 0.45), (cx + s * 1.0, cy + s * 0.45),
            (cx + s * 1.0, cy + s * 1.02), (cx - s * 1.0, cy + s * 1.02)]
    out = []
    for pts in (tray, shaft):
        out.append(path(rounded_polygon([(x, y + 6) for x, y in pts], s * 0.1), fill=OUTLINE,
                        fill_opacity="0.3"))
        out.append(path(rounded_polygon(pts, s * 0.1), fill="#ffffff", stroke=OUTLINE,
                        stroke_width=ui.ICON_LINE, stroke_linejoin="round"))
    return out


def play_glyph(cx, cy, s):
    pts = [(cx - s * 0.62, cy - s * 0.9), (cx + s * 0.9, cy), (cx - s * 0.62, cy + s * 0.9)]
    return [path(rounded_polygon([(x, y + 6) for x, y in pts], s * 0.22), fill=OUTLINE,
                 fill_opacity="0.3"),
            path(rounded_polygon(pts, s * 0.22), fill="#ffffff", stroke=OUTLINE,
                 stroke_width=ui.ICON_LINE, stroke_linejoin="round")]


def banner_button(colours, glyph):
    doc, (x, y, bw, bh) = ui.rounded_box_button(240, 136, 56, colours, "normal")
    doc.add(*glyph(x + bw / 2, y + bh / 2 - 2, bh * 0.3))
    return doc


def games_tile(look):
    """The more-games button's cream tile; the game's icon sits in its face (inset 30 px,
    4 px lower when pressed)."""
    doc, _ = ui.rounded_box_button(240, 240, 72, ui.CREAM, look)
    return doc


def pictures():
    return {
        "games_tile_normal": games_tile("normal"),
        "games_tile_pressed": games_tile("pressed"),
        "button_mask": banner_mask(),
        "button_frame": banner_frame(),
        "banner_mask": banner_mask(),
        "banner_frame": banner_frame(),
        "name_tag": name_tag(),
        "header_cap": header_cap(),
        "footer_cap": footer_cap(),
        "button_get": banner_button(ui.GREEN, down_arrow),
        "button_play": banner_button(ui.YELLOW, play_glyph),
    }


BORDERS = {
    "banner_mask": [RADIUS] * 4,
    "banner_frame": [RADIUS] * 4,
    "name_tag": [46, 44, 46, 44],
    "header_cap": [48, 48, 48, 48],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    docs = pictures()
    failed = checksvg.save_all(docs, OUT)
    sprites = {name: {"border": BORDERS[name]} for name in sorted(BORDERS)}
    # The buttons' pictures are small: the same shape at a higher density has smaller corners.
    for name in ("button_mask", "button_frame"):
        sprites[name] = {"border": [RADIUS] * 4, "pixelsPerUnit": BUTTON_DENSITY}
    sprites = dict(sorted(sprites.items()))
    data = {"defaults": {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}, "sprites": sprites}
    with open(os.path.join(OUT, "sprites.json"), "w", encoding="utf-8") as f:
        f.write(ui.format_json(data))
    print(f"wrote {len(docs)} pictures and sprites.json to {os.path.relpath(OUT, ROOT)}")
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
