#!/usr/bin/python3
"""Writes the gameplay art under assets/Art/GamePlay/.

Run from anywhere:  /usr/bin/python3 tools/art/gameplay/generate.py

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
sys.dont_write_bytecode = True

import bowl  # noqa: E402
import picturefolder  # noqa: E402
import ingredients  # noqa: E402
import scene  # noqa: E402
import sprinkles  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "Art", "GamePlay")
MAX_BYTES = 25_000
BIG = {}  # per-picture limits above MAX_BYTES

# name: (builder, (width, height), pivot, extra sprite settings)
PICTURES = {
    # The end scene's wall: the first theme's kitchen, its clock high on the right.
    "kitchen": (lambda: scene.kitchen(0, (-490, -150)), (1600, 2048), (0.5, 0.5), {"coverScreen": True}),
    **{f"kitchen_{k}": (lambda k=k: scene.kitchen(k), (1600, 2048), (0.5, 0.5), {"coverScreen": True})
       for k in scene.KITCHENS},
    **{f"table_{k}": (lambda k=k: scene.table(k), (2800, 620), (0.5, 1.0), {}) for k in scene.KITCHENS},
    "bowl_back": (bowl.bowl_back, (520, 200), (0.5, 0.0), {}),
    "bowl_front": (bowl.bowl_front, (520, 260), (0.5, 1.0), {}),
    "bowl_silhouette": (bowl.bowl_silhouette, (520, 400), (0.5, 0.5), {}),
    "mix_0": (bowl.mix_0, (440, 110), (0.5, 0.5), {}),
    "bowl_egg1": (lambda: bowl.bowl_egg(1), (200, 90), (0.5, 0.5), {}),
    "bowl_egg2": (lambda: bowl.bowl_egg(2), (240, 100), (0.5, 0.5), {}),
    "bowl_butter": (bowl.bowl_butter, (150, 80), (0.5, 0.5), {}),
    "bowl_sugar": (bowl.bowl_sugar, (200, 80), (0.5, 0.5), {}),
    "bowl_flour": (bowl.bowl_flour, (220, 90), (0.5, 0.5), {}),
    "bowl_milk": (bowl.bowl_milk, (380, 100), (0.5, 0.5), {}),
    "mix_1": (lambda: bowl.mix_stage(1), (440, 110), (0.5, 0.5), {}),
    "mix_2": (lambda: bowl.mix_stage(2), (440, 110), (0.5, 0.5), {}),
    "mix_3": (lambda: bowl.mix_stage(3), (440, 110), (0.5, 0.5), {}),
    "mix_4_base": (bowl.mix_4_base, (440, 110), (0.5, 0.5), {}),
    "mix_4_layer1": (bowl.mix_4_layer1, (440, 110), (0.5, 0.5), {}),
    "mix_4_layer2": (bowl.mix_4_layer2, (440, 110), (0.5, 0.5), {}),
    "whisk": (bowl.whisk, (150, 470), (0.5, 0.08), {}),
    "egg": (ingredients.egg, (120, 150), (0.5, 0.5), {}),
    "egg_break": (ingredients.egg_break, (200, 170), (0.5, 0.5), {}),
    "butter": (ingredients.butter, (220, 130), (0.5, 0.5), {}),
    "butter_holder": (ingredients.butter_holder, (220, 80), (0.5, 0.5), {}),
    **{f"sugar_0{n}": ((lambda n=n: ingredients.sugar(n)), (180, 240), (0.5, 0.5), {}) for n in range(3)},
    **{f"flour_0{n}": ((lambda n=n: ingredients.flour(n)), (190, 250), (0.5, 0.5), {}) for n in range(3)},
    "milk": (ingredients.milk, (130, 270), (0.5, 0.5), {}),
    "egg_silhouette": (lambda: ingredients.silhouette("egg"), (120, 150), (0.5, 0.5), {}),
    "butter_silhouette": (lambda: ingredients.silhouette("butter"), (220, 130), (0.5, 0.5), {}),
    "sugar_silhouette": (lambda: ingredients.silhouette("sugar"), (180, 240), (0.5, 0.5), {}),
    "flour_silhouette": (lambda: ingredients.silhouette("flour"), (190, 250), (0.5, 0.5), {}),
    "milk_silhouette": (lambda: ingredients.silhouette("milk"), (130, 270), (0.5, 0.5), {}),
    "pan": (ingredients.pan, (440, 190), (0.5, 0.5), {}),
    "pan_layer1": (ingredients.pan_layer1, (380, 80), (0.5, 0.5), {}),
    "pan_layer2": (ingredients.pan_layer2, (300, 60), (0.5, 0.5), {}),
    "pan_silhouette": (lambda: ingredients.silhouette("pan"), (440, 190), (0.5, 0.5), {}),
    "spilled_mix": (sprinkles.spilled_mix, (260, 90), (0.5, 0.5), {}),
    "spilled_mix_layer": (sprinkles.spilled_mix_layer, (180, 50), (0.5, 0.5), {}),
    "batter_stream": (sprinkles.batter_stream, (90, 320), (0.5, 1.0), {}),
    "oven": (scene.oven, (1000, 900), (0.5, 0.5), {}),
    "oven_door": (scene.oven_door, (800, 560), (0.5, 0.5), {}),
    "oven_glow": (scene.oven_glow, (700, 420), (0.5, 0.5), {}),
    "splash_drop": (sprinkles.splash_drop, (64, 64), (0.5, 0.5), {}),
    "smoke_puff": (sprinkles.smoke_puff, (160, 140), (0.5, 0.5), {}),
    "balloon": (sprinkles.balloon, (130, 200), (0.5, 0.6), {}),
    "pop_star": (sprinkles.pop_star, (60, 60), (0.5, 0.5), {}),
    "play_static": (lambda: scene.button("play", False), (240, 240), (0.5, 0.5), {}),
    "play_pressed": (lambda: scene.button("play", True), (240, 240), (0.5, 0.5), {}),
    "next_static": (lambda: scene.button("next", False), (240, 240), (0.5, 0.5), {}),
    "next_pressed": (lambda: scene.button("next", True), (240, 240), (0.5, 0.5), {}),
    "home_static": (lambda: scene.button("home", False), (170, 170), (0.5, 0.5), {}),
    "home_pressed": (lambda: scene.button("home", True), (170, 170), (0.5, 0.5), {}),
    "snapshot_static": (lambda: scene.button("snapshot", False), (240, 240), (0.5, 0.5), {}),
    "snapshot_pressed": (lambda: scene.button("snapshot", True), (240, 240), (0.5, 0.5), {}),
    "more_static": (lambda: scene.button("more", False), (240, 240), (0.5, 0.5), {}),
    "more_pressed": (lambda: scene.button("more", True), (240, 240), (0.5, 0.5), {}),
    "white_flash": (scene.white_flash, (16, 16), (0.5, 0.5), {}),
    "v_icon": (scene.v_icon, (320, 320), (0.5, 0.5), {}),
    "drawer": (scene.drawer, (1200, 320), (0.5, 0.5), {"border": [80, 60, 80, 60]}),
    "thumb_bg": (scene.thumb_bg, (230, 270), (0.5, 0.5), {"border": [50, 50, 50, 50]}),
}


def main(only=None):
    return picturefolder.write(OUT, ROOT, PICTURES, MAX_BYTES, BIG, only=only)


if __name__ == "__main__":
    sys.exit(main(set(sys.argv[1:]) or None))
