"""The three cat sequences as pose tracks, and the drawing of one frame of each.

Each pose value is a track of (frame, value) keys, frames counted from 1 as in
the sprite names. Numeric tracks are interpolated with a monotone cubic, so a
held pose stays exactly still and a moving one keeps its speed across keys;
`step` tracks switch at their keys (mouth shapes, happy eyes).
"""

import math

from cat import Body, Face, front_body, front_paw, head, lowest_point, side_cat, side_neck, tail, tail_points

PEAKING_FRAMES = 39
JUMP_FRAMES = 17
PEAKS_FRAMES = 26


def track(keys, f):
    """Monotone cubic interpolation through (frame, value) keys."""
    xs = [k[0] for k in keys]
    ys = [k[1] for k in keys]
    if f <= xs[0]:
        return ys[0]
    if f >= xs[-1]:
        return ys[-1]
    n = len(xs)
    d = [(ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(n - 1)]
    m = [d[0]] + [0.0] * (n - 2) + [d[-1]]
    for i in range(1, n - 1):
        if d[i - 1] * d[i] > 0:
            m[i] = 2 / (1 / d[i - 1] + 1 / d[i])
    i = max(j for j in range(n - 1) if xs[j] <= f)
    h = xs[i + 1] - xs[i]
    t = (f - xs[i]) / h
    h00, h10 = 2 * t ** 3 - 3 * t ** 2 + 1, t ** 3 - 2 * t ** 2 + t
    h01, h11 = -2 * t ** 3 + 3 * t ** 2, t ** 3 - t ** 2
    return h00 * ys[i] + h10 * h * m[i] + h01 * ys[i + 1] + h11 * h * m[i + 1]


def step(keys, f):
    """The value of the last key at or before f."""
    value = keys[0][1]
    for frame, v in keys:
        if frame <= f:
            value = v
    return value


# ---------------------------------------------------------------------------
# Peeking: up from behind the frame's bottom edge, a look around, a blink,
# a happy moment with the paws on the edge, then a crouch before the leap.

PEAKING = dict(
    hy=[(1, 604), (2, 584), (4, 440), (6, 314), (7, 300), (9, 306), (13, 304), (18, 300),
        (20, 292), (23, 266), (25, 262), (31, 262), (33, 268), (36, 314), (37, 322), (38, 318), (39, 326)],
    hx=[(1, 256), (9, 250), (11, 246), (13, 262), (15, 258), (18, 256), (30, 256), (32, 250), (39, 246)],
    tilt=[(1, 0), (7, 0), (9, -8), (11, -10), (12, 0), (13, 9), (14, 9), (17, 4), (19, 0),
          (22, 7), (26, 8), (28, 0), (31, -3), (39, -2)],
    turn=[(7, 0), (9, -0.6), (11, -0.7), (12, 0), (13, 0.6), (14, 0.6), (18, 0), (29, 0), (31, -0.5), (39, -0.6)],
    look_x=[(7, 0), (9, -1), (11, -1), (12, 0.2), (13, 1), (14, 1), (18, 0), (29, 0), (31, -1), (39, -1)],
    look_y=[(1, -0.6), (7, -0.3), (9, 0), (29, 0), (31, 0.2), (39, 0.35)],
    eye=[(1, 1), (13, 1), (14, 0.5), (15, 0), (17, 0), (18, 0.5), (19, 1)],
    pupil=[(1, 1), (33, 1), (35, 1.25), (39, 1.3)],
    ear_l=[(1, 8), (5, 8), (7, -6), (9, 14), (11, 14), (13, -4), (14, -4), (18, 0), (21, -6),
           (28, 0), (31, -8), (34, 22), (39, 26)],
    ear_r=[(1, 8), (5, 8), (7, -6), (9, -4), (11, -4), (13, 14), (14, 14), (18, 0), (21, -6),
           (28, 0), (31, -8), (34, 22), (39, 26)],
    ear_len=[(1, 1), (33, 1), (36, 0.88), (39, 0.85)],
    squash=[(1, 1), (5, 1.06), (7, 0.96), (9, 1), (34, 1), (37, 0.94), (39, 0.92)],
    paw_y=[(1, 620), (19, 620), (21, 478), (22, 496), (23, 490), (34, 490), (36, 494), (39, 496)],
    paw_squash=[(1, 1), (34, 1), (36, 0.86), (39, 0.8)],
    tail_hide=[(1, 260), (27, 260), (31, 0), (39, 0)],
    mouth=[(1, "w"), (9, "o"), (14, "w"), (20, "smile"), (29, "w")],
)


def peaking_frame(i):
    k = {name: (step if name == "mouth" else track)(keys, i) for name, keys in PEAKING.items()}
    face = Face(tilt=k["tilt"], squash=k["squash"], ear_l=k["ear_l"], ear_r=k["ear_r"], ear_len=k["ear_len"],
                eye=k["eye"], look_x=k["look_x"], look_y=k["look_y"], turn=k["turn"], mouth=k["mouth"],
                pupil=k["pupil"])
    hx, hy = k["hx"], k["hy"]
    bx = 256 + (hx - 256) * 0.5
    parts = []
    if k["tail_hide"] < 250:
        # The tail flicks faster once the crouch starts.
        swish = 8 * math.sin(i * 0.8) if i < 34 else 14 * math.sin(i * 1.7)
        parts += tail(tail_points(bx + 112, 560 + k["tail_hide"], 30 + swish, 260, 10, 0, 0, -150 + swish * 2),
                      width=36)
    parts.append(front_body(bx, hy + 64 * face.squash))
    parts.append(head(hx, hy, face))
    if k["paw_y"] < 560:
        parts += [front_paw(bx - 50, k["paw_y"], k["paw_squash"]), front_paw(bx + 50, k["paw_y"], k["paw_squash"])]
    return parts


# ---------------------------------------------------------------------------
# Jump: take-off stretch, airborne arc, landing squash. Drawn in place; the
# game slides the sprite sideways while these play.

GROUND = 496

JUMP = dict(
    lift=[(1, 0), (2, 28), (3, 86), (4, 146), (5, 192), (6, 220), (7, 230), (8, 224), (9, 204),
          (10, 168), (11, 118), (12, 60), (13, 12), (14, 0), (17, 0)],
    rot=[(1, 34), (2, 32), (3, 30), (4, 22), (5, 12), (6, 5), (7, 0), (8, -6), (9, -13), (10, -19),
         (11, -23), (12, -20), (13, -10), (14, -2), (15, 0), (17, 0)],
    sx=[(1, 1.05), (2, 1.28), (3, 1.3), (4, 1.25), (6, 1.2), (9, 1.12), (12, 1.1), (13, 1.02),
        (14, 1.12), (15, 1.22), (16, 1.06), (17, 1.0)],
    sy=[(1, 0.96), (2, 0.82), (3, 0.8), (4, 0.84), (6, 0.88), (9, 0.92), (12, 0.94), (13, 1.0),
        (14, 0.84), (15, 0.74), (16, 0.92), (17, 1.0)],
    front1=[(1, 125), (2, 105), (3, 105), (4, 102), (5, 98), (7, 98), (8, 85), (9, 65), (10, 45),
            (11, 30), (12, 20), (13, 12), (14, 0), (15, -25), (16, -8), (17, 0)],
    front2=[(1, 40), (2, 80), (3, 92), (4, 95), (5, 92), (7, 92), (8, 75), (9, 50), (10, 30),
            (11, 15), (12, 8), (13, 0), (14, -10), (15, 30), (16, 10), (17, 0)],
    back1=[(1, -22), (2, -55), (3, -80), (4, -90), (5, -92), (7, -92), (8, -85), (9, -70), (10, -50),
           (11, -30), (12, -15), (13, 0), (14, 10), (15, 35), (16, 12), (17, 0)],
    back2=[(1, -28), (2, -72), (3, -95), (4, -100), (5, -100), (7, -100), (8, -90), (9, -70), (10, -45),
           (11, -20), (12, 0), (13, 10), (14, -10), (15, -35), (16, -12), (17, 0)],
    x=[(1, 236), (7, 232), (10, 250), (12, 256), (14, 246), (17, 242)],
    tail_heading=[(1, 90), (3, 80), (7, 78), (10, 70), (13, 45), (14, 40), (15, 60), (16, 30), (17, 22)],
    tail_len=[(1, 135), (7, 130), (12, 145), (17, 150)],
    tail_curl=[(1, -20), (7, -30), (12, -40), (14, -50), (15, -30), (17, -60)],
    ear=[(1, 10), (2, 34), (9, 34), (10, 15), (13, 15), (14, 4), (15, 24), (16, -4), (17, 0)],
    ear_len=[(1, 1), (2, 0.9), (9, 0.9), (11, 1), (17, 1)],
    eye=[(1, 1), (3, 1), (13, 1), (14, 0), (15, 0), (16, 1), (17, 1)],
    pupil=[(1, 1.25), (3, 1), (17, 1)],
    look_x=[(1, -1), (11, -1), (12, -0.6), (13, -0.6), (16, 0), (17, 0)],
    look_y=[(1, -0.2), (10, 0), (12, 0.8), (13, 0.8), (16, 0), (17, 0)],
    head_dy=[(1, 0), (14, 0), (15, 10), (16, 2), (17, 0)],
    mouth=[(1, "w"), (3, "open"), (12, "o"), (14, "w"), (16, "smile")],
)


def jump_frame(i):
    k = {name: (step if name == "mouth" else track)(keys, i) for name, keys in JUMP.items()}
    b = Body(x=k["x"], tail_len=k["tail_len"], rot=k["rot"], sx=k["sx"], sy=k["sy"], front=(k["front1"], k["front2"]),
             back=(k["back1"], k["back2"]), tail=(k["tail_heading"], k["tail_curl"], 12, i * 0.7),
             head_dy=k["head_dy"])
    b.y = GROUND - lowest_point(b) - k["lift"]
    face = Face(tilt=k["rot"] * 0.45 - 4, ear_l=k["ear"], ear_r=k["ear"], ear_len=k["ear_len"], eye=k["eye"],
                look_x=k["look_x"], look_y=k["look_y"], turn=-0.45, mouth=k["mouth"], pupil=k["pupil"])
    return side_cat(b, face)


# ---------------------------------------------------------------------------
# Peeks: the kitten leans in from the frame's right edge, curious, then happy,
# then settles. Its paws are separate sprites the game moves on its own.

PEAKS = dict(
    hx=[(1, 600), (2, 540), (3, 440), (4, 360), (5, 326), (6, 318), (8, 334), (10, 342), (13, 336),
        (16, 344), (20, 340), (26, 340)],
    hy=[(1, 262), (4, 252), (6, 246), (8, 238), (10, 256), (12, 248), (15, 254), (19, 250), (26, 250)],
    tilt=[(1, -32), (4, -28), (6, -30), (8, -12), (10, -20), (12, -10), (15, -16), (19, -11), (22, -13), (26, -12)],
    turn=[(1, -0.8), (6, -0.8), (9, -0.3), (14, -0.35), (26, -0.3)],
    look_x=[(1, -1), (6, -1), (7, -0.4), (13, 0), (26, 0)],
    look_y=[(1, -0.4), (6, -0.2), (13, 0), (26, 0)],
    eye=[(1, 1), (6, 1), (7, 0), (12, 0), (13, 0.55), (14, 1), (19, 1), (20, 0.4), (21, 0), (22, 0.45), (23, 1), (26, 1)],
    ear=[(1, -8), (6, -8), (8, 10), (10, -6), (12, 8), (16, 0), (17, 0), (18, 9), (19, 0), (26, 0)],
    squash=[(1, 1), (6, 1), (7, 0.94), (8, 1.05), (10, 0.96), (12, 1.03), (15, 0.99), (18, 1), (26, 1)],
    happy=[(1, False), (7, True), (13, False)],
    mouth=[(1, "o"), (6, "open"), (14, "smile")],
)


def peaks_frame(i):
    k = {name: (step if name in ("mouth", "happy") else track)(keys, i) for name, keys in PEAKS.items()}
    face = Face(tilt=k["tilt"], squash=k["squash"], ear_l=k["ear"], ear_r=k["ear"] * 0.7, eye=k["eye"],
                happy=k["happy"], look_x=k["look_x"], look_y=k["look_y"], turn=k["turn"], mouth=k["mouth"])
    return side_neck(k["hx"], k["hy"]) + [head(k["hx"], k["hy"], face)]
