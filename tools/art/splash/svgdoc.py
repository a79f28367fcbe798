"""Small SVG writer for the splash artwork, plus a checker for the subset of SVG
that the game's rasteriser (SDL2_image's built-in one) draws correctly.

Everything here returns plain strings so that a picture is just a list of
element strings; numbers are written with at most two decimals so regenerated
files only change where the drawing changed.
"""

import xml.etree.ElementTree as ET

OUTLINE = "#3b2a4a"

# The rasteriser knows no text, filters, clipping, masks, patterns, images, <use>
# or style sheets. Anything outside these lists is refused by check().
ALLOWED_TAGS = {
    "svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
    "defs", "linearGradient", "radialGradient", "stop",
}
ALLOWED_ATTRS = {
    "xmlns", "width", "height", "viewBox", "id", "transform",
    "d", "x", "y", "rx", "ry", "cx", "cy", "r", "x1", "y1", "x2", "y2", "points",
    "fill", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin",
    "opacity", "fill-opacity",
    "offset", "stop-color", "stop-opacity", "gradientUnits", "fx", "fy",
}


def num(v):
    """A coordinate as short text: 12.5, 3, -0.25."""
    if isinstance(v, str):
        return v
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


def _attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        out.append(f' {k.rstrip("_").replace("_", "-")}="{num(v)}"')
    return "".join(out)


def tag(name, children=None, **a):
    if children:
        inner = "\n".join(c for c in children if c)
        return f"<{name}{_attrs(a)}>\n{inner}\n</{name}>"
    return f"<{name}{_attrs(a)}/>"


def g(children, transform=None, **a):
    return tag("g", children, transform=transform, **a)


def path(d, **a):
    return tag("path", d=d, **a)


def circle(cx, cy, r, **a):
    return tag("circle", cx=cx, cy=cy, r=r, **a)


def ellipse(cx, cy, rx, ry, **a):
    return tag("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)


def rect(x, y, w, h, **a):
    return tag("rect", x=x, y=y, width=w, height=h, **a)


def line(x1, y1, x2, y2, **a):
    return tag("line", x1=x1, y1=y1, x2=x2, y2=y2, **a)


def polyline(points, **a):
    return tag("polyline", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **a)


def transform(translate=None, rotate=None, scale=None):
    parts = []
    if translate is not None:
        parts.append(f"translate({num(translate[0])} {num(translate[1])})")
    if rotate:
        parts.append(f"rotate({num(rotate)})")
    if scale is not None:
        sx, sy = (scale, scale) if isinstance(scale, (int, float)) else scale
        if sx != 1 or sy != 1:
            parts.append(f"scale({num(sx)} {num(sy)})")
    return " ".join(parts) or None


def stops(pairs):
    """Gradient stops from (offset, colour) or (offset, colour, opacity)."""
    out = []
    for p in pairs:
        a = dict(offset=p[0], stop_color=p[1])
        if len(p) > 2:
            a["stop_opacity"] = p[2]
        out.append(tag("stop", **a))
    return out


class Path:
    """Path data builder: Path().M(0, 0).C(...).Z().d"""

    def __init__(self):
        self._parts = []

    def _add(self, op, *xs):
        self._parts.append(op + " ".join(num(x) for x in xs))
        return self

    def M(self, x, y):
        return self._add("M", x, y)

    def L(self, x, y):
        return self._add("L", x, y)

    def Q(self, x1, y1, x, y):
        return self._add("Q", x1, y1, x, y)

    def C(self, x1, y1, x2, y2, x, y):
        return self._add("C", x1, y1, x2, y2, x, y)

    def A(self, rx, ry, rot, large, sweep, x, y):
        return self._add("A", rx, ry, rot, large, sweep, x, y)

    def Z(self):
        self._parts.append("Z")
        return self

    @property
    def d(self):
        return " ".join(self._parts)


def document(width, height, body, defs=None):
    """A whole file. width and height are the intended pixel size."""
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(width)}" '
            f'height="{num(height)}" viewBox="0 0 {num(width)} {num(height)}">')
    parts = [head]
    if defs:
        parts.append(tag("defs", defs))
    parts.extend(c for c in body if c)
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def check(text):
    """Problems that would make the rasteriser draw the file wrongly; [] if none."""
    problems = []
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        return [f"not well-formed: {e}"]
    ns = "{http://www.w3.org/2000/svg}"
    if root.tag != ns + "svg":
        problems.append(f"root is {root.tag}")
    for a in ("width", "height", "viewBox"):
        if a not in root.attrib:
            problems.append(f"<svg> has no {a}")
    for el in root.iter():
        name = el.tag.replace(ns, "")
        if name not in ALLOWED_TAGS:
            problems.append(f"element <{name}> is not drawn by the game")
        for a in el.attrib:
            if a not in ALLOWED_ATTRS:
                problems.append(f"attribute {a} on <{name}> is not supported")
        if (el.text or "").strip():
            problems.append(f"<{name}> holds text")
    return problems
