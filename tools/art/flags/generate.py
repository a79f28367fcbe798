#!/usr/bin/python3
"""Writes the flag cards and language-name pictures for the language picker.

Run from anywhere:  /usr/bin/python3 tools/art/flags/generate.py
Needs Debian's python3-fonttools, libharfbuzz-bin (hb-shape), fonts-noto-core and
fonts-noto-cjk. Output: assets/MeboCore/Art/flags/*.svg and sprites.json.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)

import flags  # noqa: E402
import lettering  # noqa: E402

OUT = os.path.join(ROOT, "assets", "MeboCore", "Art", "flags")
MANAGER = os.path.join(ROOT, "assets", "MeboCore", "Managers", "LocalizationManager.json")


def wanted():
    """The flag and text picture names the localization manager refers to."""
    text = open(MANAGER, encoding="utf-8").read()
    text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
    data = json.loads(text)
    flag_names, text_names = [], []
    for comp in data["components"]:
        for country in comp.get("supportedCountries", []):
            flag_names.append(country["key"]["flagAssetName"])
            for lang in country["value"]["supportedLanguages"]:
                if lang["textAssetName"] not in text_names:
                    text_names.append(lang["textAssetName"])
    return flag_names, text_names


def main():
    os.makedirs(OUT, exist_ok=True)
    flag_names, text_names = wanted()
    missing = [n for n in flag_names if n not in flags.FLAGS]
    missing += [n for n in text_names if n not in lettering.NAMES]
    if missing:
        sys.exit("no drawing for: " + ", ".join(missing))
    for name in flag_names:
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(flags.flag_svg(name))
    for name in text_names:
        text, font, *size = lettering.NAMES[name]
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(lettering.name_svg(text, font, *size))
    with open(os.path.join(OUT, "sprites.json"), "w", encoding="utf-8") as fh:
        json.dump({"defaults": {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}, "sprites": {}},
                  fh, indent=2)
        fh.write("\n")
    print(f"wrote {len(flag_names)} flags and {len(text_names)} names to {OUT}")


if __name__ == "__main__":
    main()
