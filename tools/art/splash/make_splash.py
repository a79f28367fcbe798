#!/usr/bin/env python3
"""Writes the company splash artwork into assets/MeboCore/Art/Splash/:

    cat_peaking0001..0039  the cat peeks up from behind the frame's bottom edge
    cat_jump0001..0017     the leap, drawn in place (the game slides the sprite)
    cat_peaks0001..0026    the kitten leans in from the frame's right edge
    cat_Peaks_pawRight     one paw raised, pads showing
    cat_peaks_paws         both paws resting
    letter_M/E/B/O         white letters with a dark outline, tinted by the game
    splash_background      2048 x 2048 backdrop
    studio_logo            the cat over the coloured letters, 1024 x 640
    sprites.json           pivots and atlas membership

Usage:
    python3 tools/art/splash/make_splash.py [--out DIR] [--preview DIR]

--preview also rasterises every picture with `svg2png` (the game's own
rasteriser) and builds one contact sheet per sequence with ImageMagick's
`montage`; previews are for looking at, never for committing.

Only the Python standard library is needed to generate. The output is
deterministic: running it twice gives identical files.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cat  # noqa: E402
import logo  # noqa: E402
import poses  # noqa: E402
from svgdoc import check, document  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "assets", "MeboCore", "Art", "Splash")

ATLAS = "MeboCore/Art/Splash/CatAtlas"
PAW_SIZE = 256

# Registration of each sequence: the point of the frame that stays put.
PEAKING_PIVOT = [0.5, 0.0]   # the bottom edge the cat hides behind
PEAKS_PIVOT = [1.0, 0.5]     # the right edge the kitten leans out from


def sequences():
    """(prefix, frame count, frame function) of the three cat animations."""
    return [("cat_peaking", poses.PEAKING_FRAMES, poses.peaking_frame),
            ("cat_jump", poses.JUMP_FRAMES, poses.jump_frame),
            ("cat_peaks", poses.PEAKS_FRAMES, poses.peaks_frame)]


def pictures():
    """Every picture as name -> (svg text, atlas member?)."""
    out = {}
    for prefix, count, frame in sequences():
        for i in range(1, count + 1):
            out[f"{prefix}{i:04d}"] = (document(cat.FRAME, cat.FRAME, frame(i)), True)
    out["cat_Peaks_pawRight"] = (document(PAW_SIZE, PAW_SIZE, [cat.paw_pad(124, 92, -22)]), True)
    out["cat_peaks_paws"] = (document(PAW_SIZE, PAW_SIZE, [cat.resting_paw(150, 120), cat.resting_paw(84, 138)]),
                             True)
    for n in "MEBO":
        w, h, parts = logo.letter(n)
        out[f"letter_{n}"] = (document(w, h, parts), False)
    w, h, parts, defs = logo.background()
    out["splash_background"] = (document(w, h, parts, defs), False)
    w, h, parts = logo.studio_logo()
    out["studio_logo"] = (document(w, h, parts), False)
    return out


def sprite_sheet(names_in_atlas, names_outside):
    sprites = {}
    for prefix, count, _ in sequences():
        pivot = {"cat_peaking": PEAKING_PIVOT, "cat_peaks": PEAKS_PIVOT}.get(prefix)
        if pivot:
            for i in range(1, count + 1):
                sprites[f"{prefix}{i:04d}"] = {"pivot": pivot}
    assert all(n in names_in_atlas for n in sprites)
    return {
        "atlas": ATLAS,
        "defaults": {"pivot": [0.5, 0.5], "pixelsPerUnit": 100},
        "exclude": list(names_outside),
        "sprites": sprites,
    }


def sheet_text(sheet):
    """sprites.json with one sprite per line, so a changed pivot is a one-line diff."""
    one = lambda v: json.dumps(v, separators=(", ", ": "))  # noqa: E731
    lines = ["{", f'  "atlas": {one(sheet["atlas"])},', f'  "defaults": {one(sheet["defaults"])},',
             f'  "exclude": {one(sheet["exclude"])},', '  "sprites": {']
    items = list(sheet["sprites"].items())
    for i, (name, entry) in enumerate(items):
        lines.append(f"    {one(name)}: {one(entry)}" + ("," if i < len(items) - 1 else ""))
    lines += ["  }", "}"]
    return "\n".join(lines) + "\n"


def write(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    pics = pictures()
    failed = False
    for name, (text, _) in pics.items():
        problems = check(text)
        for p in problems:
            print(f"{name}: {p}", file=sys.stderr)
        failed |= bool(problems)
    if failed:
        sys.exit(1)
    for f in os.listdir(out_dir):
        if f.endswith(".svg") and f[:-4] not in pics:
            os.remove(os.path.join(out_dir, f))
    for name, (text, _) in pics.items():
        with open(os.path.join(out_dir, name + ".svg"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(text)
    sheet = sprite_sheet([n for n, (_, a) in pics.items() if a], [n for n, (_, a) in pics.items() if not a])
    with open(os.path.join(out_dir, "sprites.json"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write(sheet_text(sheet))
    print(f"wrote {len(pics)} pictures and sprites.json to {out_dir}")
    return pics


def preview(out_dir, preview_dir, names):
    for tool in ("svg2png", "montage"):
        if not shutil.which(tool):
            sys.exit(f"--preview needs {tool} on the PATH")
    os.makedirs(preview_dir, exist_ok=True)
    for name in names:
        subprocess.run(["svg2png", os.path.join(out_dir, name + ".svg"), os.path.join(preview_dir, name + ".png")],
                       check=True, stdout=subprocess.DEVNULL)
    for prefix, count, _ in sequences():
        frames = [os.path.join(preview_dir, f"{prefix}{i:04d}.png") for i in range(1, count + 1)]
        subprocess.run(["montage", "-label", "%t", "-pointsize", "16", "-fill", "white"] + frames +
                       ["-tile", "8x", "-geometry", "256x256+4+4", "-background", "#5e2468",
                        os.path.join(preview_dir, f"sheet_{prefix}.png")], check=True)
    print(f"previews and contact sheets in {preview_dir}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="output folder (default: the game's splash art folder)")
    ap.add_argument("--preview", metavar="DIR", help="also render PNG previews and contact sheets into DIR")
    args = ap.parse_args()
    pics = write(args.out)
    if args.preview:
        preview(args.out, args.preview, list(pics))


if __name__ == "__main__":
    main()
