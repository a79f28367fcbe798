"""The studio cat, built from a few parametric parts so that every frame of every
sequence is drawn by the same code: a front-facing head, a front body (peeking
over an edge), a side body (the leap), paws and a tail.

Sizes are in pixels of the 512 x 512 cat frame. The head is drawn in its own
local units (about 250 wide) and scaled by HEAD_SCALE; everything else is drawn
at frame size. Detail is painted over a shape's fill and under its outline, so
stripes never need clipping: the outline hides where they end.
"""

import math
from dataclasses import dataclass

from svgdoc import OUTLINE, Path, circle, ellipse, g, path, polyline, transform

FUR = "#f7a541"
FUR_FAR = "#e38b34"      # legs on the far side of the body
STRIPE = "#d9732a"
CREAM = "#fff3dc"
EAR_IN = "#ffa9b8"
NOSE = "#ff7f9e"
BLUSH = "#ff8fa8"
IRIS = "#5cc98f"
PUPIL = "#2a1c36"
MOUTH_IN = "#8a2f4f"
TONGUE = "#ff95ab"
WHITE = "#ffffff"

OW = 8                   # outline width at frame size
HEAD_SCALE = 0.82
FRAME = 512

ROUND = dict(stroke_linecap="round", stroke_linejoin="round")


def lerp(a, b, t):
    return a + (b - a) * t


# ---------------------------------------------------------------------------
# Head

@dataclass
class Face:
    """Everything that changes on the head from frame to frame."""
    tilt: float = 0.0        # degrees, clockwise
    squash: float = 1.0      # < 1 flattens the head, > 1 stretches it
    ear_l: float = 0.0       # degrees the viewer's-left ear leans outward
    ear_r: float = 0.0
    ear_len: float = 1.0     # < 1 folds the ears down
    eye: float = 1.0         # 1 open, 0 shut
    happy: bool = False      # shut eyes drawn as happy arcs instead of a blink
    look_x: float = 0.0      # pupils, -1 (left) .. 1 (right)
    look_y: float = 0.0      # -1 (up) .. 1 (down)
    turn: float = 0.0        # face turned towards -1 (left) .. 1 (right)
    mouth: str = "w"         # "w", "smile", "open", "o"
    pupil: float = 1.0       # > 1 widens the pupils (excited, about to pounce)


HEAD_OUTLINE = (Path().M(0, -100)
                .C(68, -100, 116, -64, 122, -10)
                .C(125, 14, 124, 36, 116, 52)
                .L(129, 66).L(107, 74)
                .C(84, 96, 46, 104, 0, 104)
                .C(-46, 104, -84, 96, -107, 74)
                .L(-129, 66).L(-116, 52)
                .C(-124, 36, -125, 14, -122, -10)
                .C(-116, -64, -68, -100, 0, -100).Z().d)

EAR_OUTER = Path().M(-40, 12).C(-38, -26, -14, -70, 3, -84).C(17, -68, 40, -28, 42, 12).Z().d
EAR_INNER = Path().M(-23, 6).C(-21, -20, -8, -50, 3, -60).C(11, -47, 24, -22, 25, 6).Z().d

LW = 10                  # head outline width in head units (about OW at HEAD_SCALE)


def _ear(side, lean, length):
    t = transform(translate=(66 * side, -68), rotate=side * (26 + lean), scale=(side, length))
    return g([path(EAR_OUTER, fill=FUR, stroke=OUTLINE, stroke_width=LW, stroke_linejoin="round"),
              path(EAR_INNER, fill=EAR_IN)], transform=t)


def _eye(openness, happy, lx, ly, pupil=1.0):
    """One eye at the origin, about 56 x 66 head units; half-open eyes are
    squashed rather than lidded, which keeps in-betweens friendly."""
    if openness <= 0.15:
        if happy:
            d = Path().M(-25, 10).Q(0, -20, 25, 10).d
        else:
            d = Path().M(-26, 2).Q(0, 16, 26, 2).d
        return [path(d, fill="none", stroke=OUTLINE, stroke_width=9, **ROUND)]
    o = min(openness, 1.0)
    px, py = lx * 6, ly * 5 * o
    pr = min(1.0, 0.35 + o * 0.65)
    return [
        ellipse(0, 0, 28, 33 * o, fill=IRIS, stroke=OUTLINE, stroke_width=6),
        ellipse(px, py, min(19 * pupil, 24), min(25 * pupil, 30) * o, fill=PUPIL),
        circle(px + 8, py - 11 * o, 9 * pr, fill=WHITE),
        circle(px - 8, py + 11 * o, 4 * pr, fill=WHITE),
    ]


def _mouth(kind, x):
    stroke = dict(fill="none", stroke=OUTLINE, stroke_width=6, **ROUND)
    if kind == "open":
        d = Path().M(x - 21, 46).Q(x, 52, x + 21, 46).Q(x + 17, 76, x, 76).Q(x - 17, 76, x - 21, 46).Z().d
        return [path(d, fill=MOUTH_IN, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"),
                ellipse(x, 68, 10, 5.5, fill=TONGUE)]
    if kind == "o":
        return [path(Path().M(x, 42).L(x, 47).d, **stroke),
                ellipse(x, 57, 8, 9, fill=MOUTH_IN, stroke=OUTLINE, stroke_width=5)]
    if kind == "smile":
        return [path(Path().M(x, 42).L(x, 48).d, **stroke),
                path(Path().M(x - 26, 44).Q(x - 13, 62, x, 48).Q(x + 13, 62, x + 26, 44).d, **stroke)]
    return [path(Path().M(x, 42).L(x, 47).d, **stroke),
            path(Path().M(x - 20, 46).Q(x - 10, 57, x, 47).Q(x + 10, 57, x + 20, 46).d, **stroke)]


def head(x, y, f: Face, scale=HEAD_SCALE):
    """The head centred on (x, y) of the frame."""
    mx = f.turn * 16
    stripe = dict(stroke=STRIPE, stroke_width=13, stroke_linecap="round")
    parts = [
        _ear(-1, f.ear_l, f.ear_len),
        _ear(1, f.ear_r, f.ear_len),
        path(HEAD_OUTLINE, fill=FUR),
        path(Path().M(mx * 0.4, -95).L(mx * 0.4, -72).d, **stripe),
        path(Path().M(mx * 0.4 - 27, -91).L(mx * 0.4 - 21, -73).d, **stripe),
        path(Path().M(mx * 0.4 + 27, -91).L(mx * 0.4 + 21, -73).d, **stripe),
        path(Path().M(116, 4).L(98, 8).M(114, 24).L(100, 26).d, **stripe),
        path(Path().M(-116, 4).L(-98, 8).M(-114, 24).L(-100, 26).d, **stripe),
        path(HEAD_OUTLINE, fill="none", stroke=OUTLINE, stroke_width=LW, stroke_linejoin="round"),
    ]
    for side in (-1, 1):
        far = (side < 0 < -f.turn) or (side > 0 < f.turn)
        kx = 1 - 0.18 * abs(f.turn) if far else 1 + 0.04 * abs(f.turn)
        parts.append(g(_eye(f.eye, f.happy, f.look_x, f.look_y, f.pupil),
                       transform=transform(translate=(46 * side + f.turn * 12, -2), scale=(kx, 1))))
    parts += [
        ellipse(mx - 20, 50, 30, 22, fill=CREAM),
        ellipse(mx + 20, 50, 30, 22, fill=CREAM),
        ellipse(mx, 64, 26, 18, fill=CREAM),
        ellipse(-80 + mx * 0.5, 36, 17, 10, fill=BLUSH, opacity=0.55),
        ellipse(80 + mx * 0.5, 36, 17, 10, fill=BLUSH, opacity=0.55),
        path(Path().M(mx - 13, 29).Q(mx, 24, mx + 13, 29).Q(mx + 12, 36, mx, 42).Q(mx - 12, 36, mx - 13, 29).Z().d,
             fill=NOSE, stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
    ]
    parts += _mouth(f.mouth, mx)
    wh = dict(fill="none", stroke=OUTLINE, stroke_width=4.5, stroke_linecap="round", opacity=0.85)
    parts += [
        path(Path().M(mx - 58, 46).L(-146, 34).M(mx - 58, 56).L(-143, 62).d, **wh),
        path(Path().M(mx + 58, 46).L(146, 34).M(mx + 58, 56).L(143, 62).d, **wh),
    ]
    return g(parts, transform=transform(translate=(x, y), rotate=f.tilt,
                                        scale=(scale / math.sqrt(f.squash), scale * f.squash)))


# ---------------------------------------------------------------------------
# Tail

def tail_points(x, y, heading, length, curl, wave=0.0, phase=0.0, hook=0.0, n=22):
    """Centre line of a tail that starts at (x, y) going `heading` degrees
    (0 up, clockwise) and bends by `curl` degrees evenly over its length and by
    `hook` degrees mostly near the tip; `wave` adds an S-shaped swish whose
    position along the tail is set by `phase`."""
    pts = [(x, y)]
    step = length / n
    for i in range(n):
        t = (i + 0.5) / n
        h = math.radians(heading + curl * t + hook * t ** 3 + wave * math.sin(phase + t * math.pi * 1.4))
        x += math.sin(h) * step
        y -= math.cos(h) * step
        pts.append((x, y))
    return pts


def _along(pts, t):
    """Point and unit direction at fraction t of a polyline's length."""
    segs = [math.dist(a, b) for a, b in zip(pts, pts[1:])]
    want = t * sum(segs)
    for i, s in enumerate(segs):
        a, b = pts[i], pts[i + 1]
        if want <= s or i == len(segs) - 1:
            k = min(1.0, want / s) if s else 0
            return (lerp(a[0], b[0], k), lerp(a[1], b[1], k)), ((b[0] - a[0]) / s, (b[1] - a[1]) / s)
        want -= s
    return pts[-1], (0, -1)


def tail(pts, width=38):
    out = [polyline(pts, fill="none", stroke=OUTLINE, stroke_width=width + 2 * OW, **ROUND),
           polyline(pts, fill="none", stroke=FUR, stroke_width=width, **ROUND)]
    for t in (0.3, 0.48, 0.64):
        (px, py), (dx, dy) = _along(pts, t)
        h = width / 2
        out.append(path(Path().M(px - dy * h, py + dx * h).L(px + dy * h, py - dx * h).d,
                        stroke=STRIPE, stroke_width=11))
    segs = [math.dist(a, b) for a, b in zip(pts, pts[1:])]
    total, run, tip = sum(segs), 0.0, []
    for p, s in zip(pts[1:], segs):
        run += s
        if run >= total * 0.8:
            tip.append(p)
    start, _ = _along(pts, 0.8)
    out.append(polyline([start] + tip, fill="none", stroke=CREAM, stroke_width=width, **ROUND))
    return out


# ---------------------------------------------------------------------------
# Front body, for peeking up over an edge

FRONT_BODY = (Path().M(-66, 0).C(-98, 36, -114, 110, -120, 250).L(120, 250)
              .C(114, 110, 98, 36, 66, 0).Q(0, -18, -66, 0).Z().d)


def front_body(x, y):
    """Shoulders and chest below a head; (x, y) is the top of the shoulders."""
    stripe = dict(stroke=STRIPE, stroke_width=12, stroke_linecap="round")
    return g([
        path(FRONT_BODY, fill=FUR),
        path(Path().M(-102, 96).L(-82, 102).M(-108, 136).L(-90, 140).d, **stripe),
        path(Path().M(102, 96).L(82, 102).M(108, 136).L(90, 140).d, **stripe),
        ellipse(0, 84, 46, 60, fill=CREAM),
        path(FRONT_BODY, fill="none", stroke=OUTLINE, stroke_width=OW, stroke_linejoin="round"),
    ], transform=transform(translate=(x, y)))


def front_paw(x, y, squash=1.0, arm=True):
    """A paw resting on an edge, its forearm (if any) going down behind the edge."""
    rx, ry = 30 / math.sqrt(squash), 21 * squash
    toe = dict(fill="none", stroke=OUTLINE, stroke_width=5, stroke_linecap="round")
    forearm = [
        path(Path().M(x, y).L(x, y + 90).d, stroke=OUTLINE, stroke_width=40 + 2 * OW, stroke_linecap="round"),
        path(Path().M(x, y).L(x, y + 90).d, stroke=FUR, stroke_width=40, stroke_linecap="round"),
    ] if arm else []
    return g(forearm + [
        ellipse(x, y, rx, ry, fill=CREAM, stroke=OUTLINE, stroke_width=OW - 1),
        path(Path().M(x - 9, y - ry + 2).L(x - 9, y - ry + 10).M(x + 9, y - ry + 2).L(x + 9, y - ry + 10).d, **toe),
    ])


# ---------------------------------------------------------------------------
# Side body, for the leap (facing left)

@dataclass
class Body:
    x: float = 256           # centre of the torso
    y: float = 300
    rot: float = 0.0         # degrees, positive lifts the nose
    sx: float = 1.0          # stretch along the body
    sy: float = 1.0          # stretch across it
    front: tuple = (0, 0)    # leg segment angles: 0 straight down, 90 pointing forward
    back: tuple = (0, 0)
    tail: tuple = (80, -40, 0, 0)   # heading, curl, wave, phase (frame directions)
    tail_len: float = 150
    head_dx: float = 0.0     # head offset from its place on the torso
    head_dy: float = 0.0


UPPER, LOWER, LEG_W = 44, 42, 31


def _rot(px, py, deg):
    a = math.radians(deg)
    return px * math.cos(a) - py * math.sin(a), px * math.sin(a) + py * math.cos(a)


def _leg_points(base, angles):
    pts = [base]
    x, y = base
    for length, a in zip((UPPER, LOWER), angles):
        r = math.radians(a)
        x, y = x - math.sin(r) * length, y + math.cos(r) * length
        pts.append((x, y))
    return pts


def _leg(pts, fur):
    tipdir = (pts[-1][0] - pts[-2][0], pts[-1][1] - pts[-2][1])
    n = math.hypot(*tipdir) or 1
    sock = (pts[-1][0] - tipdir[0] / n * 10, pts[-1][1] - tipdir[1] / n * 10)
    return [polyline(pts, fill="none", stroke=OUTLINE, stroke_width=LEG_W + 2 * OW, **ROUND),
            polyline(pts, fill="none", stroke=fur, stroke_width=LEG_W, **ROUND),
            polyline([sock, pts[-1]], fill="none", stroke=CREAM, stroke_width=LEG_W, **ROUND)]


def _body_geometry(b: Body):
    rx, ry = 108 * b.sx, 60 * b.sy
    shoulder = (-0.5 * rx, 0.42 * ry)
    hip = (0.55 * rx, 0.36 * ry)
    legs = {
        "far_front": _leg_points((shoulder[0] + 12, shoulder[1] - 4), (b.front[0] - 14, b.front[1] - 14)),
        "far_back": _leg_points((hip[0] + 12, hip[1] - 4), (b.back[0] + 12, b.back[1] + 12)),
        "near_front": _leg_points(shoulder, b.front),
        "near_back": _leg_points(hip, b.back),
    }
    return rx, ry, legs


def lowest_point(b: Body):
    """How far below the torso centre the lowest paw reaches, in frame pixels."""
    _, _, legs = _body_geometry(b)
    low = -1e9
    for pts in legs.values():
        for p in pts[1:]:
            low = max(low, _rot(p[0], p[1], b.rot)[1])
    return low + LEG_W / 2 + OW / 2


def side_cat(b: Body, f: Face):
    rx, ry, legs = _body_geometry(b)
    at_torso = transform(translate=(b.x, b.y), rotate=b.rot)
    parts = [g(_leg(legs["far_back"], FUR_FAR) + _leg(legs["far_front"], FUR_FAR), transform=at_torso)]
    bx, by = _rot(0.92 * rx, -0.15 * ry, b.rot)
    torso = [ellipse(0, 0, rx, ry, fill=FUR)]
    for fx in (-0.05, 0.25, 0.55):
        x = fx * rx
        top = -ry * math.sqrt(1 - fx * fx)
        torso.append(path(Path().M(x, top + 4).L(x + 6, top * 0.45).d,
                          stroke=STRIPE, stroke_width=14, stroke_linecap="round"))
    torso += [ellipse(-0.08 * rx, 0.42 * ry, 0.7 * rx, 0.42 * ry, fill=CREAM),
              ellipse(0, 0, rx, ry, fill="none", stroke=OUTLINE, stroke_width=OW)]
    heading, curl, wave, phase = b.tail
    parts += tail(tail_points(b.x + bx, b.y + by, heading, b.tail_len, curl, wave, phase))
    body = g(torso + _leg(legs["near_back"], FUR), transform=at_torso)
    front = g(_leg(legs["near_front"], FUR), transform=at_torso)
    hx, hy = _rot(-0.8 * rx + b.head_dx, -0.5 * ry - 50 + b.head_dy, b.rot)
    # The near front leg goes under the chin: drawn over it, it would seem to
    # grow out of the cheek whenever the paws reach forward.
    parts += [body, front, head(b.x + hx, b.y + hy, f)]
    return parts


# ---------------------------------------------------------------------------
# Side peek: head and neck coming in from the frame's right edge

def side_neck(x, y):
    """Neck and back from the head at (x, y) out past the right edge."""
    a, c, b = (x + 20, y + 40), (x + 170, y + 96), (x + 450, y + 76)
    pts = [(lerp(lerp(a[0], c[0], t), lerp(c[0], b[0], t), t), lerp(lerp(a[1], c[1], t), lerp(c[1], b[1], t), t))
           for t in (i / 16 for i in range(17))]
    width = 150
    out = [polyline(pts, fill="none", stroke=OUTLINE, stroke_width=width + 2 * OW, **ROUND),
           polyline(pts, fill="none", stroke=FUR, stroke_width=width, **ROUND)]
    # Bands across the back, starting under the outline of its top edge.
    for t in (0.13, 0.21, 0.29):
        (px, py), (dx, dy) = _along(pts, t)
        nx, ny = dy, -dx
        top = (px + nx * (width / 2 - 4), py + ny * (width / 2 - 4))
        out.append(path(Path().M(*top).L(top[0] - nx * 30 - dx * 5, top[1] - ny * 30 - dy * 5).d,
                        stroke=STRIPE, stroke_width=13, stroke_linecap="round"))
    return out


# ---------------------------------------------------------------------------
# Paw sprites (256 x 256)

def paw_pad(x, y, rot, scale=1.0):
    """A raised paw seen from the front, showing its pink pads."""
    pad = dict(fill=EAR_IN, stroke=OUTLINE, stroke_width=3.5)
    return g([
        path(Path().M(0, 30).L(0, 124).d, stroke=OUTLINE, stroke_width=44 + 2 * OW, stroke_linecap="round"),
        path(Path().M(0, 30).L(0, 124).d, stroke=FUR, stroke_width=44, stroke_linecap="round"),
        path(Path().M(-14, 96).L(-4, 100).M(-16, 124).L(-6, 126).d,
             stroke=STRIPE, stroke_width=10, stroke_linecap="round"),
        ellipse(0, 0, 40, 42, fill=CREAM, stroke=OUTLINE, stroke_width=OW),
        path(Path().M(-17, 10).Q(0, -2, 17, 10).Q(22, 26, 0, 26).Q(-22, 26, -17, 10).Z().d, **pad),
        ellipse(-24, -8, 7, 9, **pad),
        ellipse(-9, -22, 7, 9, **pad),
        ellipse(9, -22, 7, 9, **pad),
        ellipse(24, -8, 7, 9, **pad),
    ], transform=transform(translate=(x, y), rotate=rot, scale=scale))


def resting_paw(x, y):
    """A paw lying on a ledge, seen from above the ledge, arm reaching back."""
    toe = dict(fill="none", stroke=OUTLINE, stroke_width=5, stroke_linecap="round")
    return g([
        path(Path().M(x, y).L(x + 70, y + 24).d, stroke=OUTLINE, stroke_width=40 + 2 * OW, stroke_linecap="round"),
        path(Path().M(x, y).L(x + 70, y + 24).d, stroke=FUR, stroke_width=40, stroke_linecap="round"),
        path(Path().M(x + 46, y + 1).L(x + 40, y + 13).d, stroke=STRIPE, stroke_width=10, stroke_linecap="round"),
        ellipse(x, y, 34, 24, fill=CREAM, stroke=OUTLINE, stroke_width=OW),
        path(Path().M(x - 12, y - 22).L(x - 10, y - 12).M(x + 6, y - 23).L(x + 6, y - 13).d, **toe),
    ])
