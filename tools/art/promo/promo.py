#!/usr/bin/python3
"""Draws the pictures of the studio's other games for the shipped more-games catalogue: for each
game a square icon (256 x 256) and a wide banner (1024 x 400), in the house style (flat shapes,
bright colours, round corners, the dark soft outline, friendly faces), without any text.

Run from anywhere:  /usr/bin/python3 tools/art/promo/promo.py
Writes assets/MeboCore/MoreGames/more_games/images/<game>_icon.png and <game>_banner.png,
rasterised from SVG exactly as the game draws SVG (tools/art/svg2png.c, built here with cc and
the SDL2_image development files). The catalogue beside them names these files.
"""

import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "home"))
sys.dont_write_bytecode = True

from svgkit import OUTLINE, Document, circle, d, ellipse, group, path, polygon, rect, translate  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "MeboCore", "MoreGames", "more_games", "images")
W = 6  # outline width on the 256 grid


def face(cx, cy, s=1.0, blush="#ff8fb1"):
    """Two shiny eyes, rosy cheeks and a smile, centred at (cx, cy)."""
    e = 11 * s
    return group([
        ellipse(cx - 26 * s, cy, e * 0.8, e, fill=OUTLINE),
        ellipse(cx + 26 * s, cy, e * 0.8, e, fill=OUTLINE),
        circle(cx - 23 * s, cy - 4 * s, 3.5 * s, fill="#ffffff"),
        circle(cx + 29 * s, cy - 4 * s, 3.5 * s, fill="#ffffff"),
        ellipse(cx - 44 * s, cy + 16 * s, 10 * s, 6 * s, fill=blush, fill_opacity="0.7"),
        ellipse(cx + 44 * s, cy + 16 * s, 10 * s, 6 * s, fill=blush, fill_opacity="0.7"),
        path(d("M", cx - 14 * s, cy + 16 * s, "Q", cx, cy + 32 * s, cx + 14 * s, cy + 16 * s),
             fill="none", stroke=OUTLINE, stroke_width=5 * s, stroke_linecap="round"),
    ])


def sparkle(cx, cy, r, fill):
    k = r * 0.3
    pts = [(cx, cy - r), (cx + k, cy - k), (cx + r, cy), (cx + k, cy + k),
           (cx, cy + r), (cx - k, cy + k), (cx - r, cy), (cx - k, cy - k)]
    return polygon(pts, fill=fill, stroke=OUTLINE, stroke_width=3, stroke_linejoin="round")


# --- the subjects, each on a 256 grid centred on (128, 128) ----------------------------------

def pizza(doc):
    crust = doc.linear("pz_crust", [(0, "#f7b955"), (1, "#d98a2b")])
    cheese = doc.linear("pz_cheese", [(0, "#ffe27a"), (1, "#ffc93c")])
    return group([
        path(d("M", 128, 236, "L", 34, 64, "Q", 128, 14, 222, 64, "Z"), fill=cheese, stroke=OUTLINE,
             stroke_width=W, stroke_linejoin="round"),
        path(d("M", 30, 66, "Q", 128, 4, 226, 66, "Q", 232, 84, 214, 86, "Q", 128, 40, 42, 86, "Q", 24, 84, 30, 66, "Z"),
             fill=crust, stroke=OUTLINE, stroke_width=W, stroke_linejoin="round"),
        circle(92, 176, 14, fill="#e2473f", stroke=OUTLINE, stroke_width=4),
        circle(170, 98, 13, fill="#e2473f", stroke=OUTLINE, stroke_width=4),
        circle(72, 96, 11, fill="#e2473f", stroke=OUTLINE, stroke_width=4),
        ellipse(150, 186, 9, 5, fill="#5cbf4a", stroke=OUTLINE, stroke_width=3, transform="rotate(-30 150 186)"),
        face(128, 124, 0.75),
    ])


def train(doc):
    body = doc.linear("tr_body", [(0, "#6ec6ff"), (1, "#3b8fe0")])
    cab = doc.linear("tr_cab", [(0, "#ff8a7a"), (1, "#e5544a")])
    return group([
        rect(150, 38, 34, 40, r=8, fill="#8a7fb0", stroke=OUTLINE, stroke_width=W),
        rect(140, 28, 54, 18, r=9, fill="#b3a8d9", stroke=OUTLINE, stroke_width=W),
        rect(20, 60, 94, 130, r=22, fill=cab, stroke=OUTLINE, stroke_width=W),
        rect(38, 80, 58, 46, r=12, fill="#dff4ff", stroke=OUTLINE, stroke_width=5),
        rect(96, 96, 140, 94, r=30, fill=body, stroke=OUTLINE, stroke_width=W),
        rect(14, 184, 232, 18, r=9, fill="#ffd24d", stroke=OUTLINE, stroke_width=W),
        *[group([circle(x, 214, 26, fill="#5b4d87", stroke=OUTLINE, stroke_width=W),
                 circle(x, 214, 9, fill="#ffd24d")]) for x in (60, 128, 196)],
        face(170, 136, 0.62),
    ])


def icecream(doc):
    cone = doc.linear("ic_cone", [(0, "#f6c27a"), (1, "#d9964a")])
    pink = doc.radial("ic_pink", [(0, "#ffc2da"), (1, "#ff86b3")], cx="40%", cy="35%", r="70%")
    mint = doc.radial("ic_mint", [(0, "#c9f7e4"), (1, "#7fdcb8")], cx="40%", cy="35%", r="70%")
    lines = [path(d("M", 84 + i * 22, 150, "L", 128 + (i - 2) * 6, 236), stroke="#b9783a", stroke_width=3, fill="none")
             for i in range(5)]
    return group([
        path(d("M", 70, 146, "L", 128, 244, "L", 186, 146, "Z"), fill=cone, stroke=OUTLINE, stroke_width=W,
             stroke_linejoin="round"),
        *lines,
        circle(128, 76, 50, fill=mint, stroke=OUTLINE, stroke_width=W),
        path(d("M", 56, 146, "Q", 46, 96, 100, 96, "Q", 128, 80, 156, 96, "Q", 210, 96, 200, 146,
               "Q", 186, 160, 170, 146, "Q", 150, 162, 128, 146, "Q", 106, 162, 86, 146, "Q", 70, 160, 56, 146, "Z"),
             fill=pink, stroke=OUTLINE, stroke_width=W, stroke_linejoin="round"),
        circle(128, 24, 14, fill="#e5344a", stroke=OUTLINE, stroke_width=5),
        path(d("M", 130, 12, "Q", 138, 0, 150, 2), fill="none", stroke=OUTLINE, stroke_width=4, stroke_linecap="round"),
        face(128, 118, 0.62),
    ])


def fish(doc):
    body = doc.radial("fi_body", [(0, "#ffd27a"), (1, "#ff9a3c")], cx="40%", cy="40%", r="70%")
    return group([
        path(d("M", 196, 128, "L", 246, 84, "Q", 236, 128, 246, 172, "Z"), fill="#ff7a59", stroke=OUTLINE,
             stroke_width=W, stroke_linejoin="round"),
        path(d("M", 100, 62, "Q", 128, 20, 168, 58, "Z"), fill="#ff7a59", stroke=OUTLINE, stroke_width=W,
             stroke_linejoin="round"),
        ellipse(116, 130, 96, 74, fill=body, stroke=OUTLINE, stroke_width=W),
        path(d("M", 150, 90, "Q", 170, 130, 150, 170), fill="none", stroke="#ff7a59", stroke_width=8,
             stroke_linecap="round"),
        path(d("M", 120, 160, "Q", 140, 186, 112, 196, "Q", 104, 176, 120, 160, "Z"), fill="#ff7a59",
             stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"),
        face(84, 120, 0.7),
    ])


def flower(doc):
    petal = doc.radial("fl_petal", [(0, "#fff3a6"), (1, "#ffc93c")], cx="50%", cy="30%", r="80%")
    petals = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        petals.append(ellipse(128 + math.cos(a) * 58, 104 + math.sin(a) * 58, 34, 46, fill=petal, stroke=OUTLINE,
                              stroke_width=W, transform=f"rotate({i * 72} {128 + math.cos(a) * 58:.1f} "
                                                         f"{104 + math.sin(a) * 58:.1f})"))
    return group([
        path(d("M", 128, 150, "Q", 118, 200, 128, 250), fill="none", stroke="#4caf50", stroke_width=12,
             stroke_linecap="round"),
        path(d("M", 126, 214, "Q", 80, 180, 64, 218, "Q", 96, 238, 126, 214, "Z"), fill="#7ed957", stroke=OUTLINE,
             stroke_width=5, stroke_linejoin="round"),
        path(d("M", 130, 200, "Q", 176, 166, 192, 204, "Q", 160, 224, 130, 200, "Z"), fill="#7ed957",
             stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
        *petals,
        circle(128, 104, 48, fill="#ff9f5a", stroke=OUTLINE, stroke_width=W),
        face(128, 100, 0.6),
    ])


# --- the games -------------------------------------------------------------------------------

GAMES = [
    # name, subject, icon background (top, bottom), banner sky (top, bottom), ground, accents
    ("pizza_party", pizza, ("#ffe3b8", "#ffb36b"), ("#fff1d6", "#ffc98f"), "#f08a4b", ("#ff6f61", "#ffd24d")),
    ("choo_choo", train, ("#d6f0ff", "#8fd0ff"), ("#e4f6ff", "#a8dcff"), "#7ccf6a", ("#ffffff", "#ffd24d")),
    ("ice_cream_truck", icecream, ("#ffe0ee", "#ffaed0"), ("#fff0f6", "#ffc4dd"), "#c79bf2", ("#ffffff", "#8fe3c7")),
    ("bubble_fish", fish, ("#c9f4f0", "#6fd3cf"), ("#d9fbf7", "#7fd9d3"), "#f7d98b", ("#ffffff", "#b3f0ff")),
    ("star_garden", flower, ("#e2f8cf", "#a6e27f"), ("#eefbe2", "#bdeb95"), "#6cc24a", ("#ffd24d", "#ff9cc2")),
]


def icon(name, subject, bg, accents):
    doc = Document(256, 256)
    fill = doc.linear(f"{name}_bg", [(0, bg[0]), (1, bg[1])])
    glow = doc.radial(f"{name}_glow", [(0, "#ffffff", 0.85), (1, "#ffffff", 0)])
    doc.add(
        rect(0, 0, 256, 256, fill=fill),
        circle(128, 124, 110, fill=glow),
        sparkle(34, 36, 14, accents[1]),
        sparkle(224, 216, 11, accents[0]),
        group([subject(doc)], transform=translate(128 - 100, 128 - 98, 0.78)),
    )
    return doc


def banner(name, subject, sky, ground, accents):
    doc = Document(1024, 400)
    fill = doc.linear(f"{name}_sky", [(0, sky[0]), (1, sky[1])])
    glow = doc.radial(f"{name}_sun", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
    hills = path(d("M", 0, 320, "Q", 180, 250, 380, 310, "Q", 600, 370, 780, 300, "Q", 920, 250, 1024, 290,
                   "L", 1024, 400, "L", 0, 400, "Z"), fill=ground, stroke=OUTLINE, stroke_width=6)
    far = path(d("M", 0, 280, "Q", 260, 200, 520, 270, "Q", 760, 330, 1024, 240, "L", 1024, 400, "L", 0, 400, "Z"),
               fill="#ffffff", fill_opacity="0.45")
    clouds = [group([ellipse(x, y, 58 * s, 26 * s, fill="#ffffff"), ellipse(x - 34 * s, y + 6 * s, 34 * s, 20 * s,
                                                                           fill="#ffffff"),
                     ellipse(x + 36 * s, y + 8 * s, 30 * s, 18 * s, fill="#ffffff")], fill_opacity="0.9")
              for x, y, s in ((120, 70, 1.0), (560, 54, 0.8), (900, 96, 1.1))]
    dots = [circle(60 + i * 97 % 980, 150 + (i * 53) % 120, 6 + i % 3 * 3, fill=accents[i % 2], stroke=OUTLINE,
                   stroke_width=3) for i in range(9)]
    doc.add(
        rect(0, 0, 1024, 400, fill=fill),
        circle(760, 140, 260, fill=glow),
        far, *clouds, hills, *dots,
        sparkle(430, 120, 20, accents[1]), sparkle(980, 190, 14, accents[0]), sparkle(52, 230, 16, accents[1]),
        # The hero, large, and two small friends of the same kind further back.
        group([subject(doc)], transform=translate(236, 150, 0.5)),
        group([subject(doc)], transform=translate(856, 170, 0.42)),
        group([subject(doc)], transform=translate(560, 40, 1.25)),
    )
    return doc


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        tool = os.path.join(tmp, "svg2png")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"], check=True,
                               capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O1", "-o", tool, os.path.join(HERE, "..", "svg2png.c"), *flags], check=True)
        for name, subject, bg, sky, ground, accents in GAMES:
            for kind, doc in (("icon", icon(name, subject, bg, accents)),
                              ("banner", banner(name, subject, sky, ground, accents))):
                svg = os.path.join(tmp, f"{name}_{kind}.svg")
                doc.save(svg)
                png = os.path.join(OUT, f"{name}_{kind}.png")
                subprocess.run([tool, svg, png, str(doc.width), str(doc.height)], check=True, stdout=subprocess.DEVNULL)
                print(f"{os.path.relpath(png, ROOT)}: {os.path.getsize(png)} bytes")


if __name__ == "__main__":
    main()
