"""Checks of the splash artwork generator and of the files it committed.

    python3 -m unittest discover -s tools/art/splash -p 'test_*.py'
"""

import json
import os
import re
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_splash  # noqa: E402
import poses  # noqa: E402
from svgdoc import OUTLINE, check, document, tag  # noqa: E402

NS = "{http://www.w3.org/2000/svg}"


def size(text):
    root = ET.fromstring(text)
    return int(root.get("width")), int(root.get("height"))


class GeneratedFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pics = make_splash.pictures()

    def test_committed_folder_matches_a_fresh_run(self):
        with tempfile.TemporaryDirectory() as tmp:
            make_splash.write(tmp)
            fresh = sorted(os.listdir(tmp))
            self.assertEqual(fresh, sorted(os.listdir(make_splash.DEFAULT_OUT)),
                             "regenerate with tools/art/splash/make_splash.py")
            for name in fresh:
                with open(os.path.join(tmp, name), encoding="utf-8") as a, \
                        open(os.path.join(make_splash.DEFAULT_OUT, name), encoding="utf-8") as b:
                    self.assertEqual(a.read(), b.read(), f"{name} is stale; regenerate it")

    def test_names_are_the_ones_the_splash_looks_up(self):
        expected = ([f"cat_peaking{i:04d}" for i in range(1, 40)] + [f"cat_jump{i:04d}" for i in range(1, 18)] +
                    [f"cat_peaks{i:04d}" for i in range(1, 27)] +
                    ["cat_Peaks_pawRight", "cat_peaks_paws", "letter_M", "letter_E", "letter_B", "letter_O",
                     "splash_background", "studio_logo"])
        self.assertEqual(sorted(self.pics), sorted(expected))

    def test_every_picture_is_drawable_and_has_its_pixel_size(self):
        sizes = [(r"cat_(peaking|jump|peaks)\d{4}", (512, 512)), (r"cat_(Peaks_pawRight|peaks_paws)", (256, 256)),
                 (r"splash_background", (2048, 2048)), (r"studio_logo", (1024, 640))]
        for name, (text, _) in self.pics.items():
            with self.subTest(name):
                self.assertEqual(check(text), [])
                want = next((s for pattern, s in sizes if re.fullmatch(pattern, name)), None)
                if want:
                    self.assertEqual(size(text), want)
                else:
                    self.assertEqual(size(text)[1], 240)

    def test_letters_are_white_with_a_dark_outline(self):
        for n in "MEBO":
            root = ET.fromstring(self.pics[f"letter_{n}"][0])
            colours = {el.get(a) for el in root.iter() for a in ("fill", "stroke") if el.get(a) not in (None, "none")}
            self.assertEqual(colours, {"#ffffff", OUTLINE}, n)

    def test_sprite_sheet_lists_only_pivots_that_differ_and_groups_the_cat(self):
        with open(os.path.join(make_splash.DEFAULT_OUT, "sprites.json"), encoding="utf-8") as fh:
            sheet = json.load(fh)
        default = sheet["defaults"]["pivot"]
        for name, entry in sheet["sprites"].items():
            self.assertIn(name, self.pics)
            self.assertNotEqual(entry["pivot"], default, name)
        self.assertEqual(sheet["sprites"]["cat_peaking0001"]["pivot"], [0.5, 0.0])
        in_atlas = {n for n in self.pics if n not in sheet["exclude"]}
        self.assertEqual(in_atlas, {n for n, (_, member) in self.pics.items() if member})
        self.assertTrue(all(n.startswith("cat_") for n in in_atlas))


class Timing(unittest.TestCase):
    def test_eyes_are_shut_for_the_blink_and_open_around_it(self):
        # The blink sound plays with peaking frame 15.
        for f, shut in [(12, False), (15, True), (16, True), (17, True), (20, False)]:
            with self.subTest(frame=f):
                self.assertEqual(poses.track(poses.PEAKING["eye"], f) <= 0.15, shut)

    def test_track_passes_through_keys_and_holds_still_between_equal_keys(self):
        keys = [(1, 0.0), (4, 10.0), (8, 10.0), (10, -5.0)]
        for f, want in keys:
            self.assertAlmostEqual(poses.track(keys, f), want)
        for f in (5, 6, 7, 7.5):
            self.assertAlmostEqual(poses.track(keys, f), 10.0)
        for f in (2, 3, 9):
            lo, hi = sorted((poses.track(keys, f - 0.5), poses.track(keys, f + 0.5)))
            self.assertTrue(-5 <= lo <= hi <= 10)


class Checker(unittest.TestCase):
    def test_refuses_what_the_rasteriser_cannot_draw(self):
        cases = [
            ("text", tag("text", x=0, y=0)),
            ("filter", tag("defs", [tag("filter", id="f")])),
            ("clipPath", tag("defs", [tag("clipPath", id="c")])),
            ("pattern", tag("defs", [tag("pattern", id="p")])),
            ("use", tag("use", href="#a")),
            ("image", tag("image", href="a.png")),
            ("style", tag("style")),
            ("mask", tag("defs", [tag("mask", id="m")])),
            ("class", tag("rect", x=0, y=0, width=1, height=1, class_="a")),
            ("style", tag("rect", x=0, y=0, width=1, height=1, style="fill:red")),
        ]
        for what, element in cases:
            with self.subTest(what):
                problems = check(document(10, 10, [element]))
                self.assertTrue(any(what in p for p in problems), problems)

    def test_needs_a_pixel_size_on_the_root(self):
        self.assertIn("<svg> has no width", check('<svg xmlns="http://www.w3.org/2000/svg" height="4" viewBox="0 0 4 4"/>'))
        self.assertEqual(check(document(4, 4, [])), [])


if __name__ == "__main__":
    unittest.main()
