"""Writes one folder of pictures from a table, for the art scripts that draw whole folders.

The table maps a name to (builder, (width, height), pivot, extra sprite settings); `write`
draws each picture, writes sprites.json from the same table, removes pictures that are no
longer drawn, and checks each SVG against what the game's rasteriser draws, its size and the
size limit. It returns the number of problems found, to exit with.
"""

import json
import os

import checksvg

DEFAULTS = {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}


def _one_line(value):
    return json.dumps(value, separators=(", ", ": "))


def sprites_json(pictures, canvas=None):
    sprites = {}
    for name, (_, size, pivot, extra) in pictures.items():
        entry = {"size": list(size)}
        if pivot != (0.5, 0.5):
            entry["pivot"] = list(pivot)
        entry.update(extra)
        sprites[name] = entry
    data = {"canvas": canvas} if canvas else {}
    data.update({"defaults": DEFAULTS, "sprites": sprites})
    lines = ["{"]
    if canvas:
        lines.append(f'  "canvas": {_one_line(canvas)},')
    lines += ['  "defaults": {"pivot": [0.5, 0.5], "pixelsPerUnit": 100},', '  "sprites": {']
    rows = [f'    "{name}": {_one_line(entry)}' for name, entry in sprites.items()]
    text = "\n".join(lines) + "\n" + ",\n".join(rows) + "\n  }\n}\n"
    assert json.loads(text) == data
    return text


def write(out, root, pictures, max_bytes, big=None, canvas=None, only=None):
    big = big or {}
    os.makedirs(out, exist_ok=True)
    problems = []
    for name, (build, size, _, _) in pictures.items():
        if only and name not in only:
            continue
        filename = os.path.join(out, name + ".svg")
        build().save(filename)
        limit = big.get(name, max_bytes)
        found = checksvg.check(filename, *size)
        if os.path.getsize(filename) > limit:
            found.append(f"{os.path.getsize(filename)} bytes, over {limit}")
        problems += [f"{name}.svg: {p}" for p in found]
    if not only:
        for stale in sorted(f for f in os.listdir(out) if f.endswith(".svg") and f[:-4] not in pictures):
            os.remove(os.path.join(out, stale))
            print(f"removed {stale}")
    with open(os.path.join(out, "sprites.json"), "w", encoding="utf-8") as f:
        f.write(sprites_json(pictures, canvas))
    total = sum(os.path.getsize(os.path.join(out, n + ".svg")) for n in pictures
                if os.path.exists(os.path.join(out, n + ".svg")))
    print(f"{len(pictures)} pictures, {total} bytes in {os.path.relpath(out, root)}")
    for p in problems:
        print(p)
    return 1 if problems else 0
