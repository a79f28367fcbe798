"""Language-name pictures: the name in its own script, white with a dark soft outline.

Shaping (right-to-left order, Arabic joining, Thai and Vietnamese marks) is done by
HarfBuzz's `hb-shape` command (Debian package libharfbuzz-bin); the glyph outlines come
from the installed Noto fonts through fontTools and are written as plain SVG paths.
"""

import json
import subprocess

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

WIDTH, HEIGHT = 420, 120
OUTLINE = "#3b2a4a"

NOTO = "/usr/share/fonts/truetype/noto/"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
LATIN = (NOTO + "NotoSans-Bold.ttf", 0)

# Each entry: (name, (font file, face index)[, nominal size in px]).
# Faces inside NotoSansCJK-Bold.ttc: 0 JP, 1 KR, 2 SC, 3 TC.
NAMES = {
    "lang_en_text": ("English", LATIN),
    "lang_es_text": ("Español", LATIN),
    "lang_fr_text": ("Français", LATIN),
    "lang_nl_text": ("Nederlands", LATIN),
    "lang_de_text": ("Deutsch", LATIN),
    "lang_it_text": ("Italiano", LATIN),
    "lang_pt_text": ("Português", LATIN),
    "lang_sv_text": ("Svenska", LATIN),
    "lang_pl_text": ("Polski", LATIN),
    "lang_ru_text": ("Русский", LATIN),
    "lang_uk_text": ("Українська", LATIN),
    "lang_tr_text": ("Türkçe", LATIN),
    "lang_he_text": ("עברית", (NOTO + "NotoSansHebrew-Bold.ttf", 0)),
    "lang_ar_text": ("العربية", (NOTO + "NotoNaskhArabic-Bold.ttf", 0), 110),
    "lang_ja_text": ("日本語", (CJK, 0)),
    "lang_ko_text": ("한국어", (CJK, 1)),
    "lang_zh_hans_text": ("简体中文", (CJK, 2)),
    "lang_zh_hant_text": ("繁體中文", (CJK, 3)),
    "lang_th_text": ("ไทย", (NOTO + "NotoSansThai-Bold.ttf", 0), 90),
    "lang_vi_text": ("Tiếng Việt", LATIN),
}

_fonts = {}


def _font(path, index):
    key = (path, index)
    if key not in _fonts:
        _fonts[key] = TTFont(path, fontNumber=index, lazy=True)
    return _fonts[key]


def shape(text, path, index):
    """Glyphs in visual (left-to-right) order: list of (glyph id, x, y) in font units."""
    out = subprocess.run(
        ["hb-shape", "--output-format=json", "--no-glyph-names", f"--face-index={index}",
         path, text], check=True, capture_output=True, text=True).stdout
    x = 0
    placed = []
    for g in json.loads(out):
        placed.append((g["g"], x + g["dx"], g["dy"]))
        x += g["ax"]
    return placed


def _draw(font, placed, pen, scale, ox, oy):
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()
    for gid, x, y in placed:
        # font units (y up) -> picture pixels (y down)
        t = TransformPen(pen, (scale, 0, 0, -scale, ox + x * scale, oy - y * scale))
        glyphs[order[gid]].draw(t)


def name_svg(text, font_choice, nominal_px=74, margin=16, stroke=11):
    path, index = font_choice
    font = _font(path, index)
    upm = font["head"].unitsPerEm
    placed = shape(text, path, index)
    bp = BoundsPen(font.getGlyphSet())
    _draw(font, placed, bp, 1.0, 0, 0)
    x0, y0, x1, y1 = bp.bounds  # in font units, y already flipped
    ink_w, ink_h = x1 - x0, y1 - y0
    max_w, max_h = WIDTH - 2 * margin, HEIGHT - 2 * margin - 4
    scale = min(nominal_px / upm, max_w / ink_w, max_h / ink_h)
    ox = WIDTH / 2 - (x0 + x1) / 2 * scale
    oy = (HEIGHT - 4) / 2 - (y0 + y1) / 2 * scale
    pen = SVGPathPen(font.getGlyphSet(), ntos=lambda v: f"{v:.1f}".rstrip("0").rstrip("."))
    _draw(font, placed, pen, scale, ox, oy)
    d = pen.getCommands()
    return "\n".join([
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'viewBox="0 0 {WIDTH} {HEIGHT}">',
        # soft drop shadow
        f'<path transform="translate(0 4)" d="{d}" fill="{OUTLINE}" stroke="{OUTLINE}" '
        f'stroke-width="{stroke}" stroke-linejoin="round" stroke-linecap="round" opacity="0.35"/>',
        # dark outline
        f'<path d="{d}" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{stroke}" '
        f'stroke-linejoin="round" stroke-linecap="round"/>',
        # white letters
        f'<path d="{d}" fill="#ffffff"/>',
        "</svg>", ""])
