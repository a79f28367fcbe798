#!/usr/bin/python3
"""Writes the theme selection art under assets/Art/Select/.

Run from anywhere:  /usr/bin/python3 tools/art/select/generate.py [NAME ...]

Every picture is listed once in PICTURES with its size and pivot; the script
draws it, writes sprites.json from the same table, removes pictures that are
no longer drawn, then checks each SVG against what the game's rasteriser
draws, its size and the size limit. It exits non-zero on a problem.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, "..", "home"))
sys.path.insert(2, os.path.join(HERE, "..", "gameplay"))
sys.dont_write_bytecode = True

import badges  # noqa: E402
import cards  # noqa: E402
import checksvg  # noqa: E402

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


def sprites_json():
    sprites = {}
    for name, (_, size, pivot, extra) in PICTURES.items():
        entry = {"size": list(size)}
        if pivot != (0.5, 0.5):
            entry["pivot"] = list(pivot)
        entry.update(extra)
        sprites[name] = entry
    data = {"canvas": CANVAS, "defaults": {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}, "sprites": sprites}
    lines = ["{", f'  "canvas": {json.dumps(CANVAS, separators=(", ", ": "))},',
             '  "defaults": {"pivot": [0.5, 0.5], "pixelsPerUnit": 100},', '  "sprites": {']
    rows = [f'    "{name}": {json.dumps(entry, separators=(", ", ": "))}' for name, entry in sprites.items()]
    text = "\n".join(lines) + "\n" + ",\n".join(rows) + "\n  }\n}\n"
    assert json.loads(text) == data
    return text


def main(only=None):
    os.makedirs(OUT, exist_ok=True)
    problems = []
    for name, (build, size, _, _) in PICTURES.items():
        if only and name not in only:
            continue
        doc = build()
        filename = os.path.join(OUT, name + ".svg")
        doc.save(filename)
        limit = BIG.get(name, MAX_BYTES)
        found = checksvg.check(filename, *size)
        if os.path.getsize(filename) > limit:
            found.append(f"{os.path.getsize(filename)} bytes, over {limit}")
        problems += [f"{name}.svg: {p}" for p in found]
    if not only:
        for stale in sorted(f for f in os.listdir(OUT) if f.endswith(".svg") and f[:-4] not in PICTURES):
            os.remove(os.path.join(OUT, stale))
            print(f"removed {stale}")
    with open(os.path.join(OUT, "sprites.json"), "w", encoding="utf-8") as f:
        f.write(sprites_json())
    total = sum(os.path.getsize(os.path.join(OUT, n + ".svg")) for n in PICTURES
                if os.path.exists(os.path.join(OUT, n + ".svg")))
    print(f"{len(PICTURES)} pictures, {total} bytes in {os.path.relpath(OUT, ROOT)}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(set(sys.argv[1:]) or None))
