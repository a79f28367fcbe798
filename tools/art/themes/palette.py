"""Colours: the flavour table (per kind, per flavour: first and second colour)
and each theme's own palette, plus small colour helpers."""

_FLAVOURS = {
    0: "239,137,152,236,114,131 | 157,214,243,127,200,236 | 66,27,15,35,11,5 | 73,34,24,37,13,7 | "
       "246,228,173,122,84,62 | 241,216,152,229,179,82 | 234,196,135,216,160,89 | 114,48,13,89,32,5 | "
       "255,228,193,52,32,24 | 237,53,80,250,195,198 | 255,170,18,255,212,0 | 249,207,146,59,21,21",
    1: "95,15,91,205,117,186 | 234,187,18,138,72,2 | 204,101,1,170,52,0 | 251,171,31,255,209,31 | "
       "236,196,110,249,241,216 | 255,174,16,255,129,0 | 151,212,53,78,171,0 | 191,132,47,111,52,9 | "
       "161,172,28,115,129,2 | 211,52,27,157,17,6 | 240,206,123,222,160,57 | 249,194,6,203,42,18",
    2: "80,8,76,42,0,41 | 79,131,108,32,69,54 | 140,0,71,62,0,31 | 128,2,40,215,115,48 | "
       "81,37,34,155,88,72 | 32,3,158,95,51,255 | 0,115,31,0,33,7 | 229,83,2,204,46,0 | "
       "45,19,93,47,38,164 | 50,1,27,94,4,97 | 255,173,26,255,83,90 | 57,217,159,94,241,225",
    3: "238,214,182,202,146,82 | 255,204,22,255,242,36 | 255,237,60,255,241,98 | 230,44,50,167,31,34 | "
       "255,231,117,255,255,180 | 172,160,12,130,117,3 | 179,154,43,85,68,8 | 255,235,9,255,175,5 | "
       "254,156,24,254,125,13 | 250,224,141,78,26,13 | 243,106,98,226,59,60 | 255,246,231,228,195,147",
    4: "43,250,250,175,111,246 | 255,240,145,140,87,238 | 196,255,110,249,131,207 | 225,60,48,187,26,22 | "
       "255,55,92,121,234,255 | 118,83,168,251,201,144 | 219,213,194,194,186,161 | 212,181,187,158,94,62 | "
       "216,138,78,116,63,41 | 255,251,155,223,194,94",
}


def _parse(row):
    out = []
    for item in row.split("|"):
        v = [int(x) for x in item.split(",")]
        out.append((tuple(v[:3]), tuple(v[3:])))
    return out


# FLAVOURS[kind][n] = ((r, g, b) first, (r, g, b) second)
FLAVOURS = {k: _parse(row) for k, row in _FLAVOURS.items()}
KINDS = (0, 1, 2, 3, 4)
NAMES = {0: "girl", 1: "cow", 2: "witch", 3: "boy", 4: "panda"}


def hex_(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def rgb(colour):
    if isinstance(colour, tuple):
        return colour
    c = colour.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """`a` moved towards `b` by t (0..1), as #rrggbb."""
    a, b = rgb(a), rgb(b)
    return hex_(tuple(x + (y - x) * t for x, y in zip(a, b)))


def lighter(c, t=0.35):
    return mix(c, (255, 255, 255), t)


def darker(c, t=0.25):
    return mix(c, (40, 20, 50), t)


def luma(c):
    r, g, b = rgb(c)
    return 0.299 * r + 0.587 * g + 0.114 * b


# Each theme's own colours, used by the cups, plates, frostings, sprinkles and toppings.
THEMES = {
    0: dict(main="#ff8fb8", deep="#e8558c", soft="#ffd3e4", peach="#ffc4a3", cream="#fff4ec",
            accent="#ff5d8f", extra="#c9a0ff", mint="#bff0de", gold="#ffd36e"),
    1: dict(main="#7fcf5a", deep="#4fa83a", soft="#d9f5c4", yellow="#ffd84a", cream="#fffdf4",
            spot="#3b3340", sky="#9edcf5", red="#e8503a", brown="#c98a4b"),
    2: dict(main="#9b5de5", deep="#5a2d9c", night="#2b2d6e", lime="#b6e63c", soft="#dcc8ff",
            orange="#ff9a2e", star="#ffe066", teal="#3fd0c0", pink="#ff7ac6"),
    3: dict(main="#3fa0f0", deep="#1f5fb8", sky="#b8e2ff", orange="#ff9a2e", red="#f0483e",
            yellow="#ffd23f", cream="#f6fbff", navy="#24386e", green="#5cc85a"),
    4: dict(main="#7cc86a", deep="#3f9a4c", bamboo="#a8d86a", pink="#ffb3cc", blossom="#ff8fb3",
            black="#3b3340", cream="#fffaf2", jade="#5cc8a8", red="#e8503a"),
}
