#!/usr/bin/python3
"""Writes the theme selection art under assets/Art/Select/.

Run from anywhere:  /usr/bin/python3 tools/art/select/generate.py [NAME ...]

Every picture is listed once in PICTURES with its size and pivot; the script
draws it, writes sprites.json from the same table, removes pictures that are
no longer drawn, then checks each SVG against what the game's rasteriser
draws, its size and the size limit. It exits non-zero on a problem.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, "..", "home"))
sys.path.insert(2, os.path.join(HERE, "..", "gameplay"))
sys.dont_write_bytecode = True

import badges  # noqa: E402
import cards  # noqa: E402
import picturefolder  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "Art", "Select")
MAX_BYTES = 60_000
BIG = {}  # per-picture limits above MAX_BYTES
CANVAS = {"referenceResolution": [945, 2048], "matchWidthOrHeight": 1}

# name: (builder, (width, height), pivot, extra sprite settings)
PICTURES = {
    **{f"theme_card_{k}": ((lambda k=k: cards.card(k)), (cards.W, cards.H), (0.5, 0.5), {}) for k in range(5)},
    "play_badge": (lambda: badges.play_badge(False), (200, 200), (0.5, 0.5), {}),
    "play_badge_pressed": (lambda: badges.play_badge(True), (200, 200), (0.5, 0.5), {}),
    "focus_dot": (badges.focus_dot, (64, 64), (0.5, 0.5), {}),
    "focus_dot_selected": (badges.focus_dot_selected, (96, 96), (0.5, 0.5), {}),
    "select_title": (badges.select_title, (900, 220), (0.5, 0.5), {}),
}


def main(only=None):
    return picturefolder.write(OUT, ROOT, PICTURES, MAX_BYTES, BIG, canvas=CANVAS, only=only)


if __name__ == "__main__":
    sys.exit(main(set(sys.argv[1:]) or None))
