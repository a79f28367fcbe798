#!/usr/bin/python3
"""Writes the five characters' art under assets/Art/Characters/.

Run from anywhere:  /usr/bin/python3 tools/art/characters/generate.py

Per kind (0..4): body.svg, head.svg, every eye and mouth frame as
{kind:02}_eyes_{n:02}.svg / {kind:02}_mouth_{n:02}.svg, and sprites.json;
then frames.json, the manifest for building the character templates.
Every SVG is checked against what the game's rasteriser draws.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, "..", "home"))
sys.dont_write_bytecode = True

import checksvg  # noqa: E402
import face  # noqa: E402
from cast import CAST  # noqa: E402
from parts import BODY_PIVOT, BODY_SIZE, HEAD_PIVOT, HEAD_SIZE, NECK_ON_BODY  # noqa: E402
from svgkit import Document  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "Art", "Characters")
MAX_BYTES = 100_000

EYES = {0: "open", 1: "half", 2: "closed", 3: "happy", 4: "squint", 5: "sleepy"}
REACTION_MOUTHS = {21: "talk_open", 22: "talk_half", 23: "talk_closed", 24: "yuck",
                   25: "thrilled", 26: "yawn", 27: "ooh"}
SAYS = {
    "open": "open, at rest", "half": "blink half", "closed": "blink closed",
    "happy": "happy arcs (thrilled)", "squint": "yuck squint", "sleepy": "sleepy (yawn)",
    "wink": "wink", "dreamy": "dreamy look up", "star": "star eyes", "heart": "heart eyes",
    "sly": "sly side glance",
    "smile": "smile, closed", "open_smile": "smile, open", "grin": "grin with teeth",
    "small": "small smile", "lopsided": "lopsided smile", "cheeky": "smile, tongue out",
    "talk_open": "talk open", "talk_half": "talk half-open", "talk_closed": "talk closed",
    "yuck": "yuck, tongue out", "thrilled": "thrilled, wide open smile", "yawn": "yawn, big O",
    "ooh": "ooh, small o",
}


def eye_frames(c):
    frames = dict(EYES)
    for n, kind in enumerate(c.UNIQUE_EYES, start=6):
        frames.setdefault(n, kind)
    return frames


def mouth_frames(c):
    frames = {n: ("open_smile" if k == "open" else k) for n, k in c.SMILES.items()}
    frames.update(REACTION_MOUTHS)
    return dict(sorted(frames.items()))


def reactions(c):
    """Which frames each animator clip is meant to use."""
    return {
        "Blinking": {"eyes": [1, 2, 1, 0]},
        "Talking": {"mouth": [21, 22, 23, 21, 22, 0]},
        "Unique": {"eyes": [6] + ([7] if 7 in eye_frames(c) else []), "mouth": [27, 0]},
        "Yuck": {"eyes": [4], "mouth": [24]},
        "Thrilled": {"eyes": [3], "mouth": [25]},
        "Yawn": {"eyes": [5, 2], "mouth": [26]},
    }


def up_pivot(size, pivot):
    """A pivot given y down from the top, as the engine reads it: y up from the bottom."""
    return [pivot[0], size[1] - pivot[1]]


def normalised(size, pivot):
    x, y = up_pivot(size, pivot)
    return [round(x / size[0], 4), round(y / size[1], 4)]


def offset_up(point, origin):
    """`point` relative to `origin`, both y down, as an offset with y up."""
    return [point[0] - origin[0], origin[1] - point[1]]


def build(c):
    """Documents by file stem, sprite settings and the manifest entry of one character."""
    f = c.FACE
    k = f"{c.KIND:02}"
    docs = {}
    head = Document(*HEAD_SIZE)
    head.add(*c.head(head))
    docs["head"] = head
    body = Document(*BODY_SIZE)
    body.add(*c.body(body))
    docs["body"] = body
    eyes, mouths = eye_frames(c), mouth_frames(c)
    for n, kind in eyes.items():
        doc = Document(*f.eyes_size)
        doc.add(face.eyes(f, kind))
        docs[f"{k}_eyes_{n:02}"] = doc
    for n, kind in mouths.items():
        doc = Document(*f.mouth_size)
        doc.add(face.mouth(f, "open" if kind == "open_smile" else kind))
        docs[f"{k}_mouth_{n:02}"] = doc

    folder = f"Art/Characters/{c.KIND}"
    sprites = {"body": {"pivot": normalised(BODY_SIZE, BODY_PIVOT), "size": list(BODY_SIZE)},
               "head": {"pivot": normalised(HEAD_SIZE, HEAD_PIVOT), "size": list(HEAD_SIZE)}}
    for stem in docs:
        if "_eyes_" in stem:
            sprites[stem] = {"pivot": normalised(f.eyes_size, f.eyes_pivot), "size": list(f.eyes_size)}
        elif "_mouth_" in stem:
            sprites[stem] = {"pivot": normalised(f.mouth_size, f.mouth_pivot), "size": list(f.mouth_size)}
    settings = {"atlas": f"{folder}/Face", "exclude": ["body", "head"],
                "defaults": {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}, "sprites": sprites}

    entry = {
        "kind": c.KIND, "name": c.NAME, "folder": folder, "atlas": f"{folder}/Face",
        "palette": c.palette(),
        "body": {"sprite": f"{folder}/body", "size": list(BODY_SIZE), "pivot": up_pivot(BODY_SIZE, BODY_PIVOT)},
        "head": {"sprite": f"{folder}/head", "size": list(HEAD_SIZE), "pivot": up_pivot(HEAD_SIZE, HEAD_PIVOT),
                 "onBody": offset_up(NECK_ON_BODY, BODY_PIVOT)},
        "eyes": {"size": list(f.eyes_size), "pivot": up_pivot(f.eyes_size, f.eyes_pivot),
                 "onHead": offset_up(c.EYES_AT, HEAD_PIVOT),
                 "frames": {f"{n:02}": SAYS[kind] for n, kind in eyes.items()}},
        "mouth": {"size": list(f.mouth_size), "pivot": up_pivot(f.mouth_size, f.mouth_pivot),
                  "onHead": offset_up(c.MOUTH_AT, HEAD_PIVOT),
                  "frames": {f"{n:02}": SAYS[kind] for n, kind in mouths.items()}},
        "smileFrames": [f"{n:02}" for n in c.SMILES],
        "reactions": reactions(c),
    }
    return docs, settings, entry


MANIFEST_NOTE = ("Sizes and pivots in pixels of each picture, pivots measured from its bottom-left corner "
                 "(divide by the size for the normalised pivot that sprites.json holds). onBody and onHead "
                 "are offsets in pixels, x right and y up: the head's pivot from the body's pivot, the eyes' "
                 "and mouth's pivots from the head's pivot. Frame names: {kind:02}_eyes_{n:02}, "
                 "{kind:02}_mouth_{n:02}.")


def json_text(value):
    """Indented JSON with short lists of numbers or names kept on one line."""
    text = json.dumps(value, indent=2)
    return re.sub(r"\[\s+([^\[\]{}]*?)\s+\]", lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text) + "\n"


def write_json(filename, value):
    """Writes under a temporary name of this process, then renames, so a reader never sees half a file."""
    text = json_text(value)
    tmp = f"{filename}.{os.getpid()}.tmp"
    with open(tmp, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(tmp, filename)


def main():
    failed = False
    entries = []
    for c in CAST:
        docs, settings, entry = build(c)
        folder = os.path.join(OUT, str(c.KIND))
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            if old.endswith(".svg") and old[:-4] not in docs:
                os.remove(os.path.join(folder, old))
        total = 0
        for stem, doc in docs.items():
            filename = os.path.join(folder, stem + ".svg")
            doc.save(filename)
            size = os.path.getsize(filename)
            total += size
            problems = checksvg.check(filename, doc.width, doc.height)
            if size > MAX_BYTES:
                problems.append(f"{size} bytes, over {MAX_BYTES}")
            for problem in problems:
                print(f"{os.path.relpath(filename, ROOT)}: {problem}")
                failed = True
        write_json(os.path.join(folder, "sprites.json"), settings)
        print(f"{c.KIND} {c.NAME}: {len(docs)} pictures, {total} bytes")
        entries.append(entry)
    write_json(os.path.join(OUT, "frames.json"), {"note": MANIFEST_NOTE, "pixelsPerUnit": 100,
                                                  "characters": entries})
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
