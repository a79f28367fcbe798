"""Drawing helpers shared by the heads and bodies: outlined limbs, blobs cut
to a convex outline, cheeks, and the fixed canvas layout of a character."""

from geometry import clip, ellipse_pts
from svgkit import OUTLINE, ellipse, line, path, polygon

LINE = 7.0          # outline of heads and bodies
CHEEK = "#ff7fa6"

HEAD_SIZE = (300, 300)
BODY_SIZE = (300, 220)
HEAD_PIVOT = (150, 280)   # the neck, in head pixels (y down); the head tilts about it
NECK_ON_BODY = (150, 40)  # where the head pivot sits, in body pixels (y down)
BODY_PIVOT = (150, 220)   # between the feet, in body pixels (y down)


def ol(width=LINE, colour=OUTLINE):
    return dict(stroke=colour, stroke_width=width, stroke_linejoin="round", stroke_linecap="round")


def limb(x0, y0, x1, y1, width, colour):
    """A rounded limb: an outline-coloured stroke under a narrower fill stroke."""
    return [line(x0, y0, x1, y1, stroke=OUTLINE, stroke_width=width + 2 * LINE, stroke_linecap="round"),
            line(x0, y0, x1, y1, stroke=colour, stroke_width=width, stroke_linecap="round")]


def spot(inside, cx, cy, rx, ry, colour):
    """A patch of colour (a spot, a shadow) cut to the convex outline `inside`."""
    pts = clip(ellipse_pts(cx, cy, rx, ry, 36), inside)
    return [polygon(pts, fill=colour)] if pts else []


def cheeks(xl, xr, y, rx=17, ry=10):
    return [ellipse(x, y, rx, ry, fill=CHEEK, fill_opacity="0.5") for x in (xl, xr)]


def shine(cx, cy, rx, ry, rot):
    return ellipse(0, 0, rx, ry, fill="#ffffff", fill_opacity="0.55",
                   transform=f"translate({cx},{cy}) rotate({rot})")


def outlined(d_text, fill):
    return path(d_text, fill=fill, **ol())
