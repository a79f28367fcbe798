"""Eye and mouth frames, shared by the five characters and tuned by a Face.

Every eye frame of one character is drawn on the same canvas around the same
point (the pivot, between the eyes), and every mouth frame around the middle
of the resting mouth line, so a frame swap never moves the face.
"""

import math
from dataclasses import dataclass

from geometry import box, clip, cubic, ellipse_pts, quad
from svgkit import OUTLINE, circle, d, ellipse, group, path, polygon

WHITE = "#ffffff"
MOUTH_IN = "#8a2947"
TONGUE = "#ff7f9e"
LINE = 5.0


@dataclass
class Face:
    eyes_size: tuple        # canvas (w, h) of every eye frame
    eyes_pivot: tuple       # canvas point (x, y, y down) between the eyes
    eye_dx: float           # half the distance between the eye centres
    eye_rx: float
    eye_ry: float
    iris: str
    lid: str                # colour of the skin around the eyes (eyelids)
    mouth_size: tuple = (130, 100)
    mouth_pivot: tuple = (65, 34)
    mouth_w: float = 30     # half width of the resting smile
    brow: str = OUTLINE
    eyeline: str = OUTLINE  # closed-eye lines; light where the skin is dark
    lashes: bool = False
    brows: bool = True


def _outline(width=LINE, colour=OUTLINE):
    return dict(stroke=colour, stroke_width=width, stroke_linecap="round", stroke_linejoin="round")


def _pts_path(points, closed=True):
    parts = ["M", *points[0]]
    for p in points[1:]:
        parts += ["L", *p]
    return d(*parts) + (" Z" if closed else "")


# ------------------------------------------------------------------ eyes


def _eye_centres(f):
    px, py = f.eyes_pivot
    return ((px - f.eye_dx, py, -1), (px + f.eye_dx, py, 1))


def _open_eye(f, cx, cy, side, look=(0, 0), pupil="round"):
    rx, ry = f.eye_rx, f.eye_ry
    lx, ly = look
    ix, iy = cx + lx * rx * 0.25, cy + ry * 0.08 + ly * ry * 0.22
    parts = [ellipse(cx, cy, rx, ry, fill=WHITE)]
    parts.append(ellipse(ix, iy, rx * 0.72, ry * 0.76, fill=f.iris))
    if pupil == "star":
        parts.append(ellipse(ix, iy + 1, rx * 0.5, ry * 0.54, fill=OUTLINE))
        parts.append(_star(ix, iy, rx * 0.7, "#ffd23f"))
    elif pupil == "heart":
        parts.append(_heart(ix, iy + 2, rx * 0.62, "#ff4f8b"))
    else:
        parts.append(ellipse(ix, iy + 1, rx * 0.44, ry * 0.5, fill=OUTLINE))
    parts.append(circle(ix + rx * 0.26, iy - ry * 0.3, rx * 0.22, fill=WHITE))
    parts.append(circle(ix - rx * 0.24, iy + ry * 0.3, rx * 0.1, fill=WHITE))
    parts.append(ellipse(cx, cy, rx, ry, fill="none", **_outline()))
    if f.lashes:
        parts.append(_lashes(f, cx, cy - ry * 0.55, side, rx))
    return parts


def _lashes(f, cx, cy, side, rx, down=False):
    s = -1 if down else 1
    ox = cx + side * rx * 0.8
    return path(d("M", ox, cy, "L", ox + side * 10, cy - s * 10,
                  "M", ox - side * 9, cy - s * 6, "L", ox - side * 2, cy - s * 16),
                fill="none", **_outline(4.5))


def _lid(f, cx, cy, t, side, tilt=0.0):
    """The upper lid closed down to t (-1 top of the eye, 1 bottom) over an open eye,
    its edge tilted by `tilt` (in eye heights, positive lowers the outer corner)."""
    rx, ry = f.eye_rx, f.eye_ry
    eye = ellipse_pts(cx, cy, rx + 0.5, ry + 0.5, 48)
    yo = cy + t * ry + side * tilt * ry
    yi = cy + t * ry - side * tilt * ry
    left, right = (yo, yi) if side < 0 else (yi, yo)
    cover = [(cx - rx - 20, cy - ry - 20), (cx + rx + 20, cy - ry - 20),
             (cx + rx + 20, right + 0.0), (cx - rx - 20, left + 0.0)]
    lid = clip(eye, cover)
    a, b = (cx - rx - 20, left), (cx + rx + 20, right)

    def on_edge(p):  # distance of p from the lid's edge line
        return abs((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / math.hypot(b[0] - a[0], b[1] - a[1])

    ends = sorted(p for p in lid if on_edge(p) < 0.5)
    parts = [polygon(lid, fill=f.lid)]
    if len(ends) >= 2:
        (ex0, ey0), (ex1, ey1) = ends[0], ends[-1]
        parts.append(path(d("M", ex0, ey0, "Q", (ex0 + ex1) / 2, (ey0 + ey1) / 2 + ry * 0.12, ex1, ey1),
                          fill="none", **_outline(LINE + 0.5, f.eyeline)))
    parts.append(ellipse(cx, cy, rx, ry, fill="none", **_outline()))
    if f.lashes:
        parts.append(_lashes(f, cx, (left + right) / 2, side, rx))
    return parts


def _closed_eye(f, cx, cy, side):
    rx, ry = f.eye_rx, f.eye_ry
    parts = [path(d("M", cx - rx, cy + ry * 0.1, "Q", cx, cy + ry * 0.75, cx + rx, cy + ry * 0.1),
                  fill="none", **_outline(LINE + 1.5, f.eyeline))]
    if f.lashes:
        parts.append(_lashes(f, cx, cy + ry * 0.25, side, rx * 1.05, down=True))
    return parts


def _happy_eye(f, cx, cy, side):
    rx, ry = f.eye_rx, f.eye_ry
    return [path(d("M", cx - rx * 0.9, cy + ry * 0.35, "Q", cx, cy - ry * 0.95, cx + rx * 0.9, cy + ry * 0.35),
                 fill="none", **_outline(LINE + 2.5, f.eyeline))]


def _squint_eye(f, cx, cy, side):
    rx, ry = f.eye_rx, f.eye_ry
    tip = cx - side * rx * 0.55
    back = cx + side * rx * 0.65
    return [path(d("M", back, cy - ry * 0.5, "L", tip, cy + ry * 0.05, "L", back, cy + ry * 0.55),
                 fill="none", **_outline(LINE + 2.5, f.eyeline))]


def _star(cx, cy, r, colour):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, fill=colour, **_outline(3))


def _heart(cx, cy, r, colour):
    return path(d("M", cx, cy + r * 0.85, "C", cx - r * 1.5, cy - r * 0.1, cx - r * 0.6, cy - r * 1.2, cx, cy - r * 0.35,
                  "C", cx + r * 0.6, cy - r * 1.2, cx + r * 1.5, cy - r * 0.1, cx, cy + r * 0.85, "Z"),
                fill=colour, **_outline(3))


def _brow(f, cx, cy, side, lift=0.0, angle=0.0):
    """A brow over an eye; lift in eye heights (positive raises), angle lowers the inner end."""
    if not f.brows:
        return []
    rx, ry = f.eye_rx, f.eye_ry
    y = cy - ry - 10 - lift * ry
    inner, outer = cx - side * rx * 0.7, cx + side * rx * 0.7
    yi, yo = y + angle * ry, y - angle * ry * 0.3
    mid_x, mid_y = (inner + outer) / 2, (yi + yo) / 2 - 6
    return [path(d("M", inner, yi, "Q", mid_x, mid_y, outer, yo), fill="none", **_outline(6.5, f.brow))]


def eyes(f, kind):
    """The eye frame `kind`: open, half, closed, happy, squint, sleepy, wink,
    dreamy, star, heart, sly."""
    parts = []
    for cx, cy, side in _eye_centres(f):
        if kind == "open":
            parts += _brow(f, cx, cy, side) + _open_eye(f, cx, cy, side)
        elif kind == "half":
            parts += _brow(f, cx, cy, side, lift=-0.1) + _open_eye(f, cx, cy, side) + _lid(f, cx, cy, 0.05, side)
        elif kind == "closed":
            parts += _brow(f, cx, cy, side, lift=-0.15) + _closed_eye(f, cx, cy, side)
        elif kind == "happy":
            parts += _brow(f, cx, cy, side, lift=0.3) + _happy_eye(f, cx, cy, side)
        elif kind == "squint":
            parts += _brow(f, cx, cy, side, lift=-0.05, angle=0.45) + _squint_eye(f, cx, cy, side)
        elif kind == "sleepy":
            parts += (_brow(f, cx, cy, side, lift=-0.1, angle=-0.3)
                      + _open_eye(f, cx, cy, side, look=(0, 0.6)) + _lid(f, cx, cy, 0.45, side, tilt=0.12))
        elif kind == "wink":
            if side < 0:
                parts += _brow(f, cx, cy, side, lift=0.2) + _open_eye(f, cx, cy, side)
            else:
                parts += _brow(f, cx, cy, side, lift=-0.1, angle=0.2) + _happy_eye(f, cx, cy, side)
        elif kind == "dreamy":
            parts += _brow(f, cx, cy, side, lift=0.3) + _open_eye(f, cx, cy, side, look=(0.6, -1.1))
        elif kind == "star":
            parts += _brow(f, cx, cy, side, lift=0.35) + _open_eye(f, cx, cy, side, pupil="star")
        elif kind == "heart":
            parts += _brow(f, cx, cy, side, lift=0.3) + _open_eye(f, cx, cy, side, pupil="heart")
        elif kind == "sly":
            parts += (_brow(f, cx, cy, side, lift=0.35 if side > 0 else -0.1, angle=0.0 if side > 0 else 0.3)
                      + _open_eye(f, cx, cy, side, look=(1.2, 0.2)) + _lid(f, cx, cy, -0.1, side, tilt=-0.12))
        else:
            raise ValueError(kind)
    return group(parts)


# ------------------------------------------------------------------ mouths


def _filled_mouth(f, outline_pts, teeth=0.0, tongue=True, tongue_at=1.0):
    """A dark open mouth; teeth fill the top `teeth` of its height, the tongue sits low."""
    ys = [y for _, y in outline_pts]
    xs = [x for x, _ in outline_pts]
    top, bottom = min(ys), max(ys)
    h = bottom - top
    cx = (min(xs) + max(xs)) / 2
    parts = [polygon(outline_pts, fill=MOUTH_IN)]
    if tongue:
        w = (max(xs) - min(xs)) * 0.38
        blob = ellipse_pts(cx, bottom + h * 0.1 * tongue_at, w, h * 0.55 * tongue_at, 40)
        tongue_pts = clip(outline_pts, blob)
        if tongue_pts:
            parts.append(polygon(tongue_pts, fill=TONGUE))
    if teeth:
        tooth = clip(outline_pts, box(min(xs) - 5, top - 5, max(xs) + 5, top + h * teeth))
        if tooth:
            parts.append(polygon(tooth, fill=WHITE))
    parts.append(polygon(outline_pts, fill="none", **_outline()))
    return parts


def _d_shape(x0, x1, y, depth, lift=0.0):
    """An open smile: a straight top from x0 to x1 at y and a round bottom `depth` deep."""
    w = x1 - x0
    top = quad((x1, y), ((x0 + x1) / 2, y + lift), (x0, y), 8)
    bottom = cubic((x0, y), (x0 + w * 0.02, y + depth * 1.3), (x1 - w * 0.02, y + depth * 1.3), (x1, y), 24)
    return bottom[:-1] + top[:-1]


def _o_shape(cx, cy, rx, ry):
    return ellipse_pts(cx, cy, rx, ry, 40)


def _line(points_d, width=LINE + 1):
    return path(points_d, fill="none", **_outline(width))


def _dimples(x0, x1, y):
    return [_line(d("M", x0 - 3, y - 5, "Q", x0 - 6, y, x0 - 3, y + 5), LINE - 1),
            _line(d("M", x1 + 3, y - 5, "Q", x1 + 6, y, x1 + 3, y + 5), LINE - 1)]


def mouth(f, kind):
    """The mouth frame `kind`: smile, open, grin, small, lopsided, cheeky,
    talk_open, talk_half, talk_closed, yuck, thrilled, yawn, ooh."""
    ax, ay = f.mouth_pivot
    w = f.mouth_w
    x0, x1 = ax - w, ax + w
    if kind == "smile":
        parts = [_line(d("M", x0, ay, "Q", ax, ay + w * 0.75, x1, ay))] + _dimples(x0, x1, ay)
    elif kind == "open":
        parts = _filled_mouth(f, _d_shape(x0 + 2, x1 - 2, ay, w * 0.8))
    elif kind == "grin":
        parts = _filled_mouth(f, _d_shape(x0 - 6, x1 + 6, ay - 2, w * 0.85, lift=4), teeth=0.3, tongue_at=0.8)
    elif kind == "small":
        s = w * 0.42
        parts = [_line(d("M", ax - 2 * s, ay, "Q", ax - s, ay + s * 1.3, ax, ay + 1,
                         "Q", ax + s, ay + s * 1.3, ax + 2 * s, ay))]
    elif kind == "lopsided":
        parts = [_line(d("M", x0 + 4, ay + 6, "Q", ax - 4, ay + w * 0.7, x1 + 4, ay - 8))]
        parts += [_line(d("M", x1 + 2, ay - 14, "Q", x1 + 9, ay - 9, x1 + 9, ay - 1), LINE - 1)]
    elif kind == "cheeky":
        tongue = cubic((ax + w * 0.05, ay + w * 0.33), (ax + w * 0.1, ay + w * 1.05),
                       (ax + w * 0.65, ay + w * 1.05), (ax + w * 0.7, ay + w * 0.18), 16)
        parts = [polygon(tongue, fill=TONGUE, **_outline()),
                 _line(d("M", ax + w * 0.38, ay + w * 0.42, "L", ax + w * 0.4, ay + w * 0.7), 3.5),
                 _line(d("M", x0, ay, "Q", ax, ay + w * 0.75, x1, ay))] + _dimples(x0, x1, ay)
    elif kind == "talk_open":
        parts = _filled_mouth(f, _o_shape(ax, ay + w * 0.42, w * 0.6, w * 0.62), tongue_at=0.7)
    elif kind == "talk_half":
        parts = _filled_mouth(f, _o_shape(ax, ay + w * 0.28, w * 0.55, w * 0.3), tongue_at=0.6)
    elif kind == "talk_closed":
        parts = [_line(d("M", ax - w * 0.5, ay + w * 0.2, "Q", ax, ay + w * 0.42, ax + w * 0.5, ay + w * 0.2))]
    elif kind == "yuck":
        wave = d("M", x0, ay + 8, "Q", x0 + w * 0.33, ay - 4, ax - w * 0.33, ay + 6,
                 "Q", ax, ay + 14, ax + w * 0.33, ay + 4, "Q", x1 - w * 0.33, ay - 4, x1, ay + 8)
        tongue = cubic((ax - w * 0.45, ay + 8), (ax - w * 0.5, ay + w * 1.25),
                       (ax + w * 0.5, ay + w * 1.25), (ax + w * 0.45, ay + 6), 18)
        parts = [polygon(tongue, fill=TONGUE, **_outline()),
                 _line(d("M", ax, ay + 14, "L", ax, ay + w * 0.65), 3.5),
                 _line(wave)]
    elif kind == "thrilled":
        parts = _filled_mouth(f, _d_shape(x0 - 12, x1 + 12, ay - 4, w * 1.3, lift=6), teeth=0.2, tongue_at=0.9)
    elif kind == "yawn":
        parts = _filled_mouth(f, _o_shape(ax, ay + w * 0.45, w * 0.72, w * 0.98), tongue_at=0.55)
    elif kind == "ooh":
        parts = _filled_mouth(f, _o_shape(ax, ay + w * 0.3, w * 0.3, w * 0.36), tongue=False)
    else:
        raise ValueError(kind)
    return group(parts)
