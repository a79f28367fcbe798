"""Tiny SVG writer for the game's art scripts.

Only emits what the game's rasteriser understands: plain shapes, groups with
transforms, presentation attributes and gradients in <defs>. Gradient
coordinates must be percentages (bounding-box units) or user-space values;
bare fractions such as x2="1" are read as pixels by the rasteriser.
"""

OUTLINE = "#3b2a4a"


def num(v):
    """Formats a coordinate with at most one decimal and no trailing zeros."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def _attrs(kw):
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = num(value)
        out.append(f'{name}="{value}"')
    return (" " + " ".join(out)) if out else ""


def rect(x, y, w, h, r=0, **kw):
    rr = f' rx="{num(r)}"' if r else ""
    return f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"{rr}{_attrs(kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"{_attrs(kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}"{_attrs(kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return (f'<line x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}"'
            f'{_attrs(kw)}/>')


def polygon(points, **kw):
    pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    return f'<polygon points="{pts}"{_attrs(kw)}/>'


def polyline(points, **kw):
    pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    return f'<polyline points="{pts}" fill="none"{_attrs(kw)}/>'


def path(d, **kw):
    return f'<path d="{d}"{_attrs(kw)}/>'


def group(children, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ""
    body = "\n".join(children)
    return f"<g{t}{_attrs(kw)}>\n{body}\n</g>"


def translate(x, y, s=1.0, rot=0.0):
    t = f"translate({num(x)},{num(y)})"
    if rot:
        t += f" rotate({num(rot)})"
    if s != 1.0:
        t += f" scale({s:.4g})"
    return t


def d(*parts):
    """Joins path commands and numbers: d("M", 1, 2, "L", 3, 4)."""
    return " ".join(num(p) if isinstance(p, (int, float)) else p for p in parts)


def rounded_polygon(points, radius):
    """Path data for a closed polygon whose corners are rounded by `radius`
    (clamped to half of each adjacent edge)."""
    import math
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        r = min(radius, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        out.append(("M" if i == 0 else "L") + f" {num(a[0])} {num(a[1])}")
        out.append(f"Q {num(p1[0])} {num(p1[1])} {num(b[0])} {num(b[1])}")
    return " ".join(out) + " Z"


class Document:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs = []
        self.body = []
        self._ids = set()

    def linear(self, gid, stops, x1="0%", y1="0%", x2="0%", y2="100%", **kw):
        """Adds a linear gradient; stops are (offset 0..1, colour[, opacity])."""
        if gid not in self._ids:
            self._ids.add(gid)
            self.defs.append(
                f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{_attrs(kw)}>'
                + "".join(self._stop(s) for s in stops) + "</linearGradient>")
        return f"url(#{gid})"

    def radial(self, gid, stops, cx="50%", cy="50%", r="50%", **kw):
        if gid not in self._ids:
            self._ids.add(gid)
            self.defs.append(
                f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{_attrs(kw)}>'
                + "".join(self._stop(s) for s in stops) + "</radialGradient>")
        return f"url(#{gid})"

    @staticmethod
    def _stop(s):
        op = f' stop-opacity="{s[2]}"' if len(s) > 2 else ""
        return f'<stop offset="{int(round(s[0] * 100))}%" stop-color="{s[1]}"{op}/>'

    def add(self, *items):
        self.body.extend(items)

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">')
        defs = ("<defs>\n" + "\n".join(self.defs) + "\n</defs>") if self.defs else ""
        return "\n".join(x for x in (head, defs, *self.body, "</svg>") if x) + "\n"

    def save(self, filename):
        with open(filename, "w", encoding="utf-8") as f:
            f.write(self.text())
