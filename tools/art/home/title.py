"""Title lettering: "Cupcake" over "Bakery", 1200 x 600.

Glyph outlines come from Comfortaa Bold (Debian package fonts-comfortaa, SIL Open
Font License) and are baked into plain paths, because the game's rasteriser has
no text support. The chunky look is built by stacking the same outline:
  halo   - wide cream stroke, so the title reads over any background;
  drop   - dark copy pushed down, a soft 3D step;
  edge   - dark stroke, the outline proper;
  rim    - light fill fattened by a stroke of its own colour;
  face   - gradient fill, slightly thinner and nudged down, leaving the rim as
           a highlight along the top edges.
"""

import math
import os

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

from cupcake import cupcake, silhouette
from svgkit import OUTLINE, Document, num, path, rounded_polygon, translate

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
WIDTH, HEIGHT = 1200, 600

FATTEN = 16      # extra stroke that thickens the letters
EDGE = 46        # dark outline stroke (includes FATTEN)
HALO = 76
HALO_COLOUR = "#fff7ee"
DROP = 12

# Per-letter vertical bounce (px) and tilt (degrees) for a hand-placed feel.
BOUNCE = (0, -8, 6, -4, 8, -6, 4)
TILT = (-6, 4, -3, 5, -4, 4, -5)


def _mul(a, b):
    """Product of two affine matrices given as (xx, xy, yx, yy, dx, dy)."""
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def _move(x, y):
    return (1, 0, 0, 1, x, y)


def _rotate(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (c, s, -s, c, 0, 0)


def _contours(recording):
    """Splits a recorded glyph into contours (lists of pen calls)."""
    out, cur = [], []
    for op, args in recording.value:
        cur.append((op, args))
        if op in ("closePath", "endPath"):
            out.append(cur)
            cur = []
    return out


def _area(contour):
    pts = [p for _, args in contour for p in args]
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1])) / 2


def _solid(contours):
    """Drops the counters: keeps only contours wound like the largest one."""
    areas = [_area(c) for c in contours]
    outer = max(areas, key=abs)
    return [c for c, a in zip(contours, areas) if a * outer > 0]


class Lettering:
    def __init__(self, font_file=FONT):
        if not os.path.exists(font_file):
            raise SystemExit(f"missing {font_file}: apt-get install fonts-comfortaa")
        self.font = TTFont(font_file)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()

    def word(self, text, size, tracking, origin):
        """Path data for `text` with its baseline starting at `origin`, each
        letter bounced and tilted about its own centre. Returns the outline,
        the same outline with counters filled in, and the ink bounds."""
        scale = size / self.font["head"].unitsPerEm
        pen = SVGPathPen(self.glyphs, ntos=num)
        solid_pen = SVGPathPen(self.glyphs, ntos=num)
        x_units = 0.0
        lo_x = lo_y = math.inf
        hi_x = hi_y = -math.inf
        for i, ch in enumerate(text):
            glyph = self.glyphs[self.cmap[ord(ch)]]
            bp = BoundsPen(self.glyphs)
            glyph.draw(bp)
            x0, y0, x1, y1 = bp.bounds
            to_page = (scale, 0, 0, -scale, origin[0] + x_units * scale, origin[1])
            cx = origin[0] + (x_units + (x0 + x1) / 2) * scale
            cy = origin[1] - (y0 + y1) / 2 * scale
            k = i % len(BOUNCE)
            tilt = _mul(_move(cx, cy + BOUNCE[k]), _mul(_rotate(TILT[k]), _move(-cx, -cy)))
            matrix = _mul(tilt, to_page)
            recording = RecordingPen()
            glyph.draw(recording)
            recording.replay(TransformPen(pen, matrix))
            solid = TransformPen(solid_pen, matrix)
            for contour in _solid(_contours(recording)):
                for op, args in contour:
                    getattr(solid, op)(*args)
            lo_x = min(lo_x, origin[0] + (x_units + x0) * scale)
            hi_x = max(hi_x, origin[0] + (x_units + x1) * scale)
            lo_y = min(lo_y, origin[1] - y1 * scale)
            hi_y = max(hi_y, origin[1] - y0 * scale)
            x_units += glyph.width + tracking
        return pen.getCommands(), solid_pen.getCommands(), (lo_x, lo_y, hi_x, hi_y)

    def advance(self, text, size, tracking):
        scale = size / self.font["head"].unitsPerEm
        units = sum(self.glyphs[self.cmap[ord(c)]].width for c in text)
        return (units + tracking * (len(text) - 1)) * scale


def sparkle(x, y, r, colour):
    pts = []
    for i in range(8):
        a = math.radians(-90 + i * 45)
        rr = r if i % 2 == 0 else r * 0.32
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return path(rounded_polygon(pts, r * 0.12), fill=colour, stroke=OUTLINE, stroke_width=6,
                stroke_linejoin="round")


def build():
    doc = Document(WIDTH, HEIGHT)
    letters = Lettering()
    size, tracking = 200, 46
    base_top, base_bottom = 232, 472

    top_w = letters.advance("Cupcake", size, tracking)
    top_d, top_solid, _ = letters.word("Cupcake", size, tracking, ((WIDTH - top_w) / 2, base_top))
    icon = 196  # cupcake accent after "Bakery"
    gap = 22
    bot_w = letters.advance("Bakery", size, tracking)
    bot_x = (WIDTH - bot_w - gap - icon) / 2
    bot_d, bot_solid, _ = letters.word("Bakery", size, tracking, (bot_x, base_bottom))

    pink = doc.linear("title-pink", [(0, "#ff9cc9"), (0.55, "#ff6aa6"), (1, "#f0478a")])
    cream = doc.linear("title-cream", [(0, "#fffbe6"), (0.6, "#ffe79a"), (1, "#ffc94a")])
    words = ((top_d, pink, "#ffd9ea"), (bot_d, cream, "#ffffff"))
    solids = (top_solid, bot_solid)
    join = dict(stroke_linejoin="round", stroke_linecap="round")

    s = icon / 256
    icon_at = translate(bot_x + bot_w + gap, base_bottom + 14 - 232 * s, s, 8)
    for dd in solids:
        doc.add(path(dd, fill=HALO_COLOUR, stroke=HALO_COLOUR, stroke_width=HALO,
                     transform=f"translate(0,{DROP // 2})", **join))
    doc.add(silhouette(HALO_COLOUR, (HALO - EDGE + 18) / s, transform=icon_at))
    for dd in solids:
        doc.add(path(dd, fill=OUTLINE, stroke=OUTLINE, stroke_width=EDGE,
                     transform=f"translate(0,{DROP})", **join))
    doc.add(silhouette(OUTLINE, 18 / s, stem=False, transform=f"translate(0,{DROP}) {icon_at}"))
    for dd in solids:
        doc.add(path(dd, fill=OUTLINE, stroke=OUTLINE, stroke_width=EDGE, **join))
    doc.add(silhouette(OUTLINE, 18 / s, stem=False, transform=icon_at))
    for dd, _, rim in words:
        doc.add(path(dd, fill=rim, stroke=rim, stroke_width=FATTEN, **join))
    for dd, face, _ in words:
        doc.add(path(dd, fill=face, stroke=face, stroke_width=FATTEN - 8,
                     transform="translate(0,4)", **join))

    # Accents: the house cupcake after "Bakery" and a few sparkles.
    doc.add(cupcake(doc, "strawberry", shadow=False, line_w=7 / s, transform=icon_at))
    doc.add(sparkle(70, 120, 34, "#ffd24d"), sparkle(1140, 90, 26, "#6cc9f5"),
            sparkle(96, 430, 22, "#8edb6a"))
    return doc
