"""Sprinkles, 100 x 100: a little cluster of four pieces; the thumbnails
(150 x 150) hold a bigger cluster. Items 01, 04 and 06 also come in three
single-colour variants; their plain picture and thumbnail mix the three."""

import math

import shapes as S
from palette import THEMES, darker, lighter
from svgkit import OUTLINE, circle, ellipse, group, num, path, rect

SIZE = 100
LW = 3.5

SMALL = [(32, 34, 0), (70, 30, 1), (34, 72, 2), (72, 68, 3)]
BIG = [(30, 30, 0), (75, 26, 1), (120, 34, 2), (46, 72, 3), (100, 76, 4), (24, 116, 5), (72, 120, 6),
       (122, 116, 7), (148 / 2, 74, 8)]
BIG = BIG[:8]
ANGLES = (-30, 25, 60, -65, 10, -15, 40, -45, 80)


def rod(x, y, s, c, rot):
    return group([path(f"M {-s*.32} 0 L {s*.32} 0", fill="none", stroke=OUTLINE, stroke_width=s * 0.3,
                       stroke_linecap="round"),
                  path(f"M {-s*.32} 0 L {s*.32} 0", fill="none", stroke=c, stroke_width=s * 0.3 - 2 * LW + 1,
                       stroke_linecap="round"),
                  path(f"M {-s*.24} {-s*.03} L {-s*.05} {-s*.03}", fill="none", stroke="#ffffff",
                       stroke_width=2.5, stroke_linecap="round", opacity="0.6")],
                 f"translate({num(x)},{num(y)}) rotate({rot})")


def pearl(x, y, s, c, rot):
    return S.dot(x, y, s * 0.4, c, LW)


def chip(x, y, s, c, rot):
    d = f"M 0 {-s*.42} C {s*.12} {-s*.2} {s*.42} {-s*.02} {s*.4} {s*.18} Q {s*.34} {s*.36} 0 {s*.36} Q {-s*.34} {s*.36} {-s*.4} {s*.18} C {-s*.42} {-s*.02} {-s*.12} {-s*.2} 0 {-s*.42} Z"
    return group([path(d, fill=c, **S.ol(LW)), S.shine(-s * 0.12, s * 0.02, s * 0.07, s * 0.1, 20, "0.5")],
                 f"translate({num(x)},{num(y)}) rotate({rot / 3:.0f})")


def confetti(x, y, s, c, rot):
    return group([ellipse(0, 0, s * 0.4, s * 0.26, fill=c, **S.ol(LW)),
                  S.shine(-s * 0.12, -s * 0.08, s * 0.12, s * 0.06, 0, "0.6")],
                 f"translate({num(x)},{num(y)}) rotate({rot})")


def square(x, y, s, c, rot):
    return group([rect(-s * .3, -s * .3, s * .6, s * .6, r=s * 0.12, fill=c, **S.ol(LW)),
                  rect(-s * .2, -s * .2, s * .18, s * .18, r=s * 0.06, fill="#ffffff", fill_opacity="0.6")],
                 f"translate({num(x)},{num(y)}) rotate({rot})")


def heart(x, y, s, c, rot):
    return S.heart(x, y, s * 0.95, c, LW, rot=rot / 2)


def star(x, y, s, c, rot):
    return S.star(x, y, s * 1.05, c, LW, rot=rot / 2)


def daisy(x, y, s, c, rot):
    return S.daisy(x, y, s * 0.95, c, "#ffd23f", 3, rot=rot)


def blossom(x, y, s, c, rot):
    return S.blossom(x, y, s * 0.95, c, "#ff6f9c", 3, rot=rot)


def moon(x, y, s, c, rot):
    return S.moon(x, y, s * 0.9, c, LW, rot=rot)


def leaf(x, y, s, c, rot):
    d = f"M {-s*.42} 0 Q 0 {-s*.36} {s*.42} 0 Q 0 {s*.36} {-s*.42} 0 Z"
    return group([path(d, fill=c, **S.ol(LW)), path(f"M {-s*.3} 0 L {s*.3} 0", fill="none",
                                                    stroke=darker(c, 0.3), stroke_width=2.5, stroke_linecap="round")],
                 f"translate({num(x)},{num(y)}) rotate({rot})")


def strawberry(x, y, s, c, rot):
    return S.strawberry(x, y, s * 0.95, lw=3, rot=rot / 2)


def bow(x, y, s, c, rot):
    return S.bow(x, y, s * 1.05, c, 3, rot=rot / 3)


def pumpkin(x, y, s, c, rot):
    return S.pumpkin(x, y, s * 0.9, lw=3, rot=rot / 3)


def potion(x, y, s, c, rot):
    return S.bottle_mini(x, y, s, c, lw=3)


def football(x, y, s, c, rot):
    return S.football(x, y, s * 0.8, lw=3, rot=rot)


def rocket(x, y, s, c, rot):
    return S.rocket(x, y, s * 1.05, lw=3, rot=rot / 2 + 30, flame=False)


def bamboo(x, y, s, c, rot):
    return S.bamboo(x, y, s, lw=3, rot=rot, leaves=False, width=s * 0.3)


def panda(x, y, s, c, rot):
    return S.panda_face(x, y, s * 0.8, 3)


PIECES = dict(rod=rod, pearl=pearl, chip=chip, confetti=confetti, square=square, heart=heart, star=star,
              daisy=daisy, blossom=blossom, moon=moon, leaf=leaf, strawberry=strawberry, bow=bow,
              pumpkin=pumpkin, potion=potion, football=football, rocket=rocket, bamboo=bamboo, panda=panda)

CHOC = "#7a4a2a"


def _specs(kind):
    t = THEMES[kind]
    if kind == 0:
        return [("rod", [t["main"], "#ffffff", t["extra"], t["peach"]]), ("heart", [t["main"], "#f0483e", "#ffffff"]),
                ("pearl", ["#ffffff", t["soft"]]), ("strawberry", [None]), ("star", [t["gold"], t["main"], t["extra"]]),
                ("bow", [t["main"], t["extra"]]), ("confetti", [t["main"], t["peach"], t["mint"]]), ("chip", [CHOC])]
    if kind == 1:
        return [("rod", [t["main"], t["yellow"], "#ffffff"]), ("daisy", ["#ffffff", t["yellow"], "#ffb3cc"]),
                ("pearl", ["#ffffff", t["spot"]]), ("chip", [CHOC]), ("leaf", [t["main"], "#b6e63c", t["deep"]]),
                ("star", [t["yellow"]]), ("confetti", [t["main"], t["yellow"], "#ffffff"]), ("square", [t["yellow"], "#fff3b8"])]
    if kind == 2:
        return [("rod", [t["main"], t["lime"], t["orange"]]), ("star", [t["star"], t["lime"], t["main"]]),
                ("pearl", [t["main"], t["night"]]), ("pumpkin", [None]), ("moon", [t["star"], "#ffffff", t["lime"]]),
                ("potion", [t["lime"], t["pink"]]), ("confetti", [t["main"], t["lime"], t["orange"]]), ("chip", [t["night"]])]
    if kind == 3:
        return [("rod", [t["red"], t["main"], t["orange"]]), ("star", [t["red"], t["main"], t["yellow"]]),
                ("football", [None]), ("chip", [CHOC]), ("confetti", [t["main"], t["orange"], t["red"]]),
                ("rocket", [None]), ("pearl", [t["main"], t["orange"], t["red"]]), ("square", [t["sky"], "#ffffff"])]
    return [("rod", [t["main"], t["pink"], "#ffffff"]), ("blossom", [t["pink"], "#ffffff", t["blossom"]]),
            ("pearl", [t["black"], "#ffffff"]), ("bamboo", [None]), ("leaf", [t["main"], t["bamboo"], t["deep"]]),
            ("panda", [None]), ("confetti", [t["pink"], t["main"], "#ffffff"]), ("heart", [t["pink"]])]


def sprinkle(doc, kind, i, v, big=False):
    name, colours = _specs(kind)[i]
    if v is not None:
        colours = [colours[v]]
    piece = PIECES[name]
    spots = BIG if big else SMALL
    s = 40 if name in ("rod", "confetti", "pearl", "chip", "square") else 44
    out = []
    for x, y, k in spots:
        out.append(piece(x, y, s, colours[k % len(colours)], ANGLES[k]))
    return out


draw = sprinkle
