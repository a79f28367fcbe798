#!/usr/bin/env python3
"""Synthesised sound effects: one function per effect, each from a fixed seed.

    sfx.py OUTDIR [NAME ...]

writes OUTDIR/NAME.wav (mono, 44.1 kHz, raw level) for every effect, or only
for the names given. Levels, trimming and encoding happen later in build.py,
so the functions here only care about shape and timbre.
"""

import math
import os
import random
import sys
from multiprocessing import Pool

from dsp import (GLOCK, RATE, SMALL_BELL, TAU, bloop, curve, env_perc, env_points,
                 env_swell, fade_edges, formants, grains, harmonics, knock, midi_hz,
                 mix_into, mix_wrapped, modes, multiply, noise, ping, samples, saw,
                 scale, silence, sine, soft_clip, svf, vibrato, whoosh, write_wav)

EFFECTS = {}


def effect(name, seed):
    def register(fn):
        EFFECTS[name] = (fn, seed)
        return fn
    return register


# --- shared building blocks -------------------------------------------------

PENTA = [0, 2, 4, 7, 9]  # major pentatonic steps, for sparkles that never clash


def penta_note(base, index):
    return base + 12 * (index // 5) + PENTA[index % 5]


def sparkle(rng, seconds, start_note, count, spread, level=1.0, decay=0.12, rising=True):
    """A run of tiny glockenspiel pings over `spread` seconds."""
    out = silence(seconds)
    for j in range(count):
        idx = j if rising else count - 1 - j
        note = penta_note(start_note, idx)
        t = spread * j / max(1, count - 1) + rng.uniform(-0.006, 0.006)
        amp = level * (0.6 + 0.4 * rng.random())
        mix_into(out, ping(midi_hz(note), min(0.5, seconds - t), decay, GLOCK, rng), max(0.0, t), amp)
    return out[: samples(seconds)]


def click(rng, freq=3000.0, seconds=0.02, decay=0.002, q=1.5):
    """A dry mechanical click: a few milliseconds of band-passed noise."""
    burst = multiply(noise(seconds, rng), env_perc(seconds, 0.0003, decay))
    return svf(burst, freq, q, "bp")


def thud(seconds=0.18, f0=130.0, f1=70.0, decay=0.05, rng=None, body_noise=0.4):
    """A soft low impact: a falling sine plus a puff of low-passed noise."""
    f = curve(seconds, [(0.0, f0), (0.06, f1), (seconds, f1)])
    out = multiply(sine(seconds, f), env_perc(seconds, 0.002, decay))
    if rng and body_noise:
        n = svf(noise(seconds, rng), 400.0, 0.7, "lp")
        mix_into(out, multiply(n, env_perc(seconds, 0.001, decay * 0.5)), 0.0, body_noise)
    return out


VOWELS = {  # cartoon-cat formants (Hz), a little above a child's
    "m": (320, 1300, 2700),
    "i": (450, 2700, 3600),
    "e": (620, 2300, 3300),
    "a": (1050, 1650, 3100),
    "o": (650, 1050, 2900),
    "u": (430, 900, 2700),
}


def cat_voice(rng, seconds, f0_points, vowel_points, amp_points, breath=0.08,
              vib_rate=6.0, vib_depth=0.015, trill=None):
    """A source-filter cartoon cat: a sawtooth following f0_points through
    three formants that glide between vowels, shaped by amp_points."""
    f0 = vibrato(seconds, curve(seconds, f0_points), vib_rate, vib_depth, 0.05)
    src = saw(seconds, f0)
    src = svf(src, 5000.0, 0.7, "lp")  # soften the buzz
    if breath:
        src = [s + breath * n for s, n in zip(src, noise(seconds, rng))]
    tracks = []
    for k, (gain, q) in enumerate(((1.0, 5.0), (0.7, 9.0), (0.35, 12.0))):
        pts = [(t, VOWELS[v][k]) for t, v in vowel_points]
        tracks.append((env_points(pts, seconds), gain, q))
    out = formants(src, tracks)
    env = env_points(amp_points, seconds)
    if trill:  # (rate Hz, until seconds): a purring flutter at the start
        rate, until = trill
        for i in range(len(env)):
            t = i / RATE
            if t < until:
                env[i] *= 0.55 + 0.45 * math.cos(TAU * rate * t)
    return multiply(out, env)


# --- company splash -----------------------------------------------------------

@effect("01_Cubes", 101)
def cubes(rng):
    """Toy wooden cubes tumbling onto each other and settling."""
    out = silence(0.72)
    hits = [(0.000, 74, 1.00), (0.075, 81, 0.80), (0.150, 77, 0.90), (0.235, 86, 0.70),
            (0.315, 79, 0.75), (0.405, 84, 0.60), (0.480, 88, 0.50), (0.550, 83, 0.42),
            (0.605, 91, 0.32)]
    for t, note, amp in hits:
        f = midi_hz(note)
        mix_into(out, knock(f, 0.12, 0.045, rng, 0.3), t, amp)
        # each cube clacks on two edges a few milliseconds apart
        mix_into(out, knock(f * 1.06, 0.08, 0.02, rng, 0.4), t + rng.uniform(0.012, 0.02), amp * 0.45)
    mix_into(out, thud(0.15, 160, 95, 0.04, rng, 0.3), 0.0, 0.5)
    return out[: samples(0.72)]


@effect("02_Meow", 102)
def meow(rng):
    """A friendly cartoon "mi-aow"."""
    d = 0.68
    return cat_voice(
        rng, d,
        f0_points=[(0.0, 520), (0.12, 690), (0.28, 760), (0.48, 620), (d, 470)],
        vowel_points=[(0.0, "m"), (0.07, "i"), (0.2, "e"), (0.34, "a"), (0.5, "o"), (d, "u")],
        amp_points=[(0.0, 0.0), (0.04, 0.35), (0.1, 0.9), (0.4, 1.0), (0.55, 0.6), (d, 0.0)])


@effect("03_Blink", 103)
def blink(rng):
    """A tiny two-note twinkle."""
    out = silence(0.36)
    mix_into(out, ping(midi_hz(100), 0.3, 0.09, GLOCK, rng), 0.0, 0.8)
    mix_into(out, ping(midi_hz(107), 0.3, 0.1, GLOCK, rng), 0.055, 1.0)
    shimmer = multiply(svf(noise(0.2, rng), 9000, 2.0, "bp"), env_swell(0.2, 0.2, 2))
    mix_into(out, shimmer, 0.02, 0.15)
    return out


@effect("04_Leap", 104)
def leap(rng):
    """A springy "bwoing" as the cat pushes off, then the whoosh of the jump."""
    d = 0.9
    out = silence(d)
    bd = 0.42
    base = curve(bd, [(0.0, 190), (bd, 430)])
    wob = [b * (1.0 + 0.16 * math.sin(TAU * 15 * i / RATE) * math.exp(-4.0 * i / RATE))
           for i, b in enumerate(base)]
    boing = harmonics(bd, wob, [1.0, 0.35, 0.15, 0.05])
    boing = multiply(boing, env_points([(0, 0), (0.006, 1), (0.15, 0.7), (bd, 0)], bd))
    mix_into(out, boing, 0.0, 0.7)
    mix_into(out, whoosh(0.78, rng, [(0, 500), (0.35, 2600), (0.78, 900)], 1.3, 0.42), 0.1, 1.0)
    return out


@effect("05_KittenPeeks", 105)
def kitten_peeks(rng):
    """A small curious "mrrp-mew?" rising like a question."""
    d = 0.42
    return cat_voice(
        rng, d,
        f0_points=[(0.0, 780), (0.1, 820), (0.25, 1000), (d, 1350)],
        vowel_points=[(0.0, "m"), (0.06, "u"), (0.14, "i"), (0.3, "e"), (d, "i")],
        amp_points=[(0.0, 0.0), (0.03, 0.6), (0.1, 0.8), (0.32, 1.0), (d, 0.0)],
        breath=0.05, vib_rate=8.0, vib_depth=0.01, trill=(28.0, 0.11))


# --- windows and gate -------------------------------------------------------------

@effect("WindowOpen", 201)
def window_open(rng):
    """A soft rising "bwip" with a glint: a panel springs open."""
    out = silence(0.4)
    f = curve(0.22, [(0, 330), (0.12, 880), (0.22, 980)])
    tone = multiply(harmonics(0.22, f, [1.0, 0.25, 0.08]), env_points([(0, 0), (0.01, 1), (0.08, 0.8), (0.22, 0)], 0.22))
    mix_into(out, tone, 0.0, 0.8)
    mix_into(out, whoosh(0.25, rng, [(0, 700), (0.25, 3000)], 1.0, 0.6), 0.0, 0.35)
    mix_into(out, ping(midi_hz(98), 0.28, 0.08, GLOCK, rng), 0.1, 0.35)
    return out


@effect("WindowClose", 202)
def window_close(rng):
    """The opening sound's mirror: a soft falling "bwoop" and a little tap."""
    out = silence(0.34)
    f = curve(0.22, [(0, 900), (0.14, 380), (0.22, 330)])
    tone = multiply(harmonics(0.22, f, [1.0, 0.25, 0.08]), env_points([(0, 0), (0.01, 1), (0.1, 0.7), (0.22, 0)], 0.22))
    mix_into(out, tone, 0.0, 0.8)
    mix_into(out, whoosh(0.22, rng, [(0, 2600), (0.22, 600)], 1.0, 0.35), 0.0, 0.3)
    mix_into(out, knock(midi_hz(76), 0.1, 0.02, rng), 0.2, 0.35)
    return out


@effect("ButtonClick", 203)
def button_click(rng):
    """A generic UI tap: a short woody pop."""
    out = silence(0.11)
    mix_into(out, bloop(700, 1250, 0.08, 0.018, 0.2), 0.0, 0.7)
    mix_into(out, knock(midi_hz(84), 0.08, 0.012, rng, 0.5), 0.0, 0.6)
    return out


# --- kitchen ---------------------------------------------------------------------

def whisk_stroke(rng, seconds, level=1.0):
    """One pass of a wire whisk: a wet swish with tiny wire clinks."""
    swish = svf(noise(seconds, rng), curve(seconds, [(0, 1800), (seconds, 3200)]), 1.1, "bp")
    wet = svf(noise(seconds, rng), 450, 0.8, "lp")
    env = env_swell(seconds, 0.35, 1.5)
    out = [(0.8 * a + 0.6 * b) * e * level for a, b, e in zip(swish, wet, env)]
    for _ in range(3):
        t = rng.uniform(0.02, seconds * 0.7)
        f = rng.uniform(4200, 7000)
        clink = modes(0.06, f, [1.0, 1.47, 2.09], [1.0, 0.5, 0.3], [0.012, 0.008, 0.006], rng)
        mix_into(out, clink, t, 0.25 * level)
    return out[: samples(seconds)]


@effect("Beater", 301)
def beater(rng):
    """Three brisk whisk strokes against the bowl."""
    out = silence(0.85)
    for j, t in enumerate((0.0, 0.27, 0.54)):
        mix_into(out, whisk_stroke(rng, 0.26, 1.0 - 0.1 * j), t)
    mix_into(out, modes(0.3, 1250, [1.0, 2.32, 3.9], [1.0, 0.4, 0.2], [0.12, 0.07, 0.04], rng), 0.005, 0.08)
    return out[: samples(0.85)]


@effect("MixingLoopable", 302)
def mixing_loop(rng):
    """A whisk swirling batter, built to loop with no seam: every modulation
    repeats a whole number of times per loop, the filtered noise is
    cross-faded across the loop point, and events wrap round the end."""
    loop = 2.0
    xf = 0.15
    n = samples(loop)
    m = samples(xf)
    swirl = 4  # swirls per loop
    total = loop + xf
    src = noise(total, rng)
    fc = [1300 + 550 * math.sin(TAU * swirl * i / n) for i in range(n + m)]
    band = svf(src, fc, 1.0, "bp")
    wet = svf(noise(total, rng), 380, 0.8, "lp")
    body = [0.55 * a + 0.9 * b for a, b in zip(band, wet)]
    # cross-fade the continuation past the loop end into the start (equal power)
    out = body[:n]
    for i in range(m):
        w = i / m
        out[i] = out[i] * math.sin(0.5 * math.pi * w) + body[n + i] * math.cos(0.5 * math.pi * w)
    for i in range(n):
        out[i] *= 0.62 + 0.38 * math.sin(TAU * swirl * i / n - 0.6)
    for _ in range(14):  # gloopy batter bubbles
        f = rng.uniform(260, 560)
        b = bloop(f, f * rng.uniform(1.4, 1.8), 0.07, rng.uniform(0.015, 0.03), 0.1)
        mix_wrapped(out, b, rng.uniform(0, loop), rng.uniform(0.12, 0.25))
    for j in range(swirl):  # the whisk grazes the bowl once per swirl
        t = (j + 0.3) * loop / swirl + rng.uniform(-0.03, 0.03)
        clink = modes(0.08, rng.uniform(4300, 6500), [1.0, 1.47, 2.09], [1.0, 0.5, 0.3],
                      [0.012, 0.008, 0.006], rng)
        mix_wrapped(out, clink, t, 0.12)
    return out


@effect("MixtureAddFlavour", 303)
def add_flavour(rng):
    """Two drops of flavour plop in, with a pinch of sparkle."""
    out = silence(0.7)
    mix_into(out, bloop(480, 1100, 0.12, 0.04, 0.2), 0.0, 0.9)
    mix_into(out, bloop(620, 1400, 0.12, 0.035, 0.2), 0.14, 0.75)
    splash = multiply(svf(noise(0.08, rng), 2500, 0.9, "bp"), env_perc(0.08, 0.002, 0.015))
    mix_into(out, splash, 0.0, 0.25)
    mix_into(out, sparkle(rng, 0.45, 88, 4, 0.16, 0.35, 0.09), 0.22)
    return out[: samples(0.7)]


def latch(rng):
    out = click(rng, 2600, 0.03, 0.003, 1.2)
    mix_into(out, modes(0.05, 1900, [1.0, 2.4, 3.7], [1.0, 0.5, 0.3], [0.008, 0.005, 0.004], rng), 0.0, 0.6)
    return out


def door_body(rng, seconds=0.35, level=1.0):
    """The oven door's metal panel: a soft, low, damped ring."""
    return scale(modes(seconds, 170, [1.0, 2.28, 3.86, 5.6], [1.0, 0.6, 0.35, 0.2],
                       [0.09, 0.06, 0.04, 0.03], rng), level)


@effect("OvenOpen", 304)
def oven_open(rng):
    """Latch, a short friendly hinge creak, and a breath of warm air."""
    out = silence(0.85)
    mix_into(out, latch(rng), 0.0, 0.8)
    mix_into(out, door_body(rng), 0.015, 0.45)
    # creak: stick-slip pulses at a wobbling rate, filtered like a hinge
    cd = 0.3
    rate = curve(cd, [(0, 55), (0.15, 90), (cd, 70)])
    pulses = [0.0] * samples(cd)
    ph = 0.0
    for i in range(len(pulses)):
        ph += rate[i] * (1 + 0.15 * (rng.random() - 0.5)) / RATE
        if ph >= 1.0:
            ph -= 1.0
            pulses[i] = 1.0
    creak = svf(pulses, 1400, 4.0, "bp")
    creak = multiply(creak, env_swell(cd, 0.4, 1.2))
    mix_into(out, creak, 0.07, 0.5)
    mix_into(out, whoosh(0.65, rng, [(0, 300), (0.3, 900), (0.65, 400)], 0.8, 0.35), 0.12, 0.8)
    return out[: samples(0.85)]


@effect("OvenClose", 305)
def oven_close(rng):
    """The door swings shut: a whoosh, a padded thud and the latch."""
    out = silence(0.62)
    mix_into(out, whoosh(0.24, rng, [(0, 500), (0.24, 1200)], 0.9, 0.75), 0.0, 0.6)
    mix_into(out, thud(0.25, 120, 72, 0.06, rng, 0.5), 0.22, 1.0)
    mix_into(out, door_body(rng, 0.35, 0.5), 0.22)
    mix_into(out, latch(rng), 0.255, 0.7)
    return out[: samples(0.62)]


def bell_ding(rng, freq, seconds=1.4):
    ratios, amps = SMALL_BELL
    decays = [0.55, 0.4, 0.3, 0.18, 0.12]
    a = modes(seconds, freq, ratios, amps, decays, rng)
    b = modes(seconds, freq * 1.0025, ratios, amps, decays, rng)  # beating pair
    strike = click(rng, 5000, 0.01, 0.001, 1.0)
    out = [x + 0.6 * y for x, y in zip(a, b)]
    mix_into(out, strike, 0.0, 0.3)
    return out


@effect("OvenReady", 306)
def oven_ready(rng):
    """The kitchen timer: "ding-ding!"."""
    out = silence(1.75)
    mix_into(out, bell_ding(rng, 1760, 1.4), 0.0, 0.8)
    mix_into(out, bell_ding(rng, 1760, 1.4), 0.3, 1.0)
    return fade_edges(out[: samples(1.75)], 0.001, 0.25)


@effect("CakeOutOfOven", 307)
def cake_out(rng):
    """A puff of steam and a warm rising chime: the cupcakes are out."""
    out = silence(1.1)
    puff = whoosh(0.6, rng, [(0, 1400), (0.6, 500)], 0.8, 0.25, 1.3)
    mix_into(out, puff, 0.0, 0.8)
    for j, note in enumerate((72, 76, 79, 84)):
        mix_into(out, ping(midi_hz(note), 0.7, 0.22, GLOCK, rng), 0.1 + 0.075 * j, 0.45 + 0.1 * j)
    return fade_edges(out, 0.001, 0.2)


@effect("BackToScroll", 308)
def back_to_scroll(rng):
    """An item flies back into its row and lands with a soft tick."""
    out = silence(0.38)
    mix_into(out, whoosh(0.26, rng, [(0, 2400), (0.26, 700)], 1.2, 0.5), 0.0, 0.9)
    mix_into(out, knock(midi_hz(79), 0.1, 0.02, rng, 0.3), 0.24, 0.45)
    mix_into(out, bloop(900, 600, 0.07, 0.02, 0.1), 0.24, 0.3)
    return out


@effect("ItemDraggedOutofScreen", 309)
def dragged_out(rng):
    """Whoosh away: the sweep rises as the item flies off."""
    return whoosh(0.55, rng, [(0, 600), (0.3, 1800), (0.55, 3600)], 1.2, 0.35, 1.4)


@effect("Swipe Right", 310)
def swipe_right(rng):
    out = whoosh(0.3, rng, [(0, 700), (0.3, 2600)], 1.3, 0.45)
    mix_into(out, click(rng, 3500, 0.015, 0.002), 0.0, 0.25)
    return out


@effect("Swipe Left", 311)
def swipe_left(rng):
    out = whoosh(0.3, rng, [(0, 2400), (0.3, 800)], 1.3, 0.45)
    mix_into(out, click(rng, 3000, 0.015, 0.002), 0.0, 0.25)
    return out


# --- ingredients -----------------------------------------------------------------

def crinkle(rng, seconds, density, lo=2200, hi=7500):
    """Crackly paper or foil: sparse, uneven band-passed micro-clicks."""
    def grain(r, t):
        g = multiply(noise(0.004, r), env_perc(0.004, 0.0002, 0.0008))
        return scale(svf(g, r.uniform(lo, hi), 2.0, "bp"), min(r.paretovariate(2.5), 2.5) * 0.4)
    return grains(seconds, rng, density, grain)


@effect("Open_Butter", 401)
def open_butter(rng):
    """The butter's paper wrapper crinkles open."""
    d = 0.6
    env = env_swell(d, 0.35, 0.8)
    out = crinkle(rng, d, lambda t: 320 * env[min(len(env) - 1, samples(t))] + 10)
    mix_into(out, whoosh(0.4, rng, [(0, 600), (0.4, 1200)], 0.7, 0.5), 0.05, 0.25)
    mix_into(out, bloop(260, 160, 0.1, 0.04, 0.1), 0.45, 0.5)
    return out[: samples(d)]


@effect("Open_Eggs", 402)
def open_eggs(rng):
    """Crack! and the egg plops out."""
    out = silence(0.55)
    for _ in range(7):
        t = rng.uniform(0.0, 0.045)
        mix_into(out, modes(0.03, rng.uniform(2200, 4200), [1.0, 1.7, 2.6], [1.0, 0.5, 0.3],
                            [0.004, 0.003, 0.002], rng), t, rng.uniform(0.4, 1.0))
    mix_into(out, click(rng, 2800, 0.03, 0.004, 0.9), 0.0, 0.7)
    splat = multiply(svf(noise(0.12, rng), 900, 0.8, "lp"), env_perc(0.12, 0.004, 0.025))
    mix_into(out, splat, 0.2, 0.6)
    mix_into(out, bloop(240, 420, 0.12, 0.045, 0.15), 0.21, 0.6)
    mix_into(out, bloop(330, 560, 0.1, 0.03, 0.1), 0.33, 0.3)
    return out


@effect("Open_Flour", 403)
def open_flour(rng):
    """A paper bag tears open and a soft cloud of flour puffs out."""
    out = silence(0.8)
    td = 0.28
    src = noise(td, rng)
    rough = []
    level = 0.0
    for i in range(len(src)):
        if i % 300 == 0:
            level = rng.random() ** 2
        rough.append(src[i] * level)
    tear = svf(rough, curve(td, [(0, 1800), (td, 3200)]), 1.0, "bp")
    mix_into(out, multiply(tear, env_swell(td, 0.5, 1.0)), 0.0, 0.8)
    poof = multiply(svf(noise(0.5, rng), 800, 0.7, "lp"), env_swell(0.5, 0.25, 1.5))
    mix_into(out, poof, 0.22, 1.0)
    dust = multiply(svf(noise(0.5, rng), 6000, 0.7, "hp"), env_swell(0.5, 0.3, 2.0))
    mix_into(out, dust, 0.25, 0.12)
    return out


@effect("Open_Milk", 404)
def open_milk(rng):
    """The carton's cap pops and the milk glugs out."""
    out = silence(1.0)
    mix_into(out, bloop(800, 320, 0.08, 0.02, 0.2), 0.0, 0.6)
    mix_into(out, click(rng, 2500, 0.02, 0.002), 0.0, 0.5)
    stream = multiply(svf(noise(0.82, rng), 1100, 0.9, "bp"), env_swell(0.82, 0.3, 0.8))
    mix_into(out, stream, 0.15, 0.18)
    for j, t in enumerate((0.17, 0.29, 0.40, 0.52, 0.64, 0.76, 0.86)):
        f = rng.uniform(210, 360)
        mix_into(out, bloop(f, f * 1.7, 0.1, 0.04, 0.15), t, 0.8 - 0.07 * j)
    return fade_edges(out, 0.001, 0.1)


@effect("Open_Sugar", 405)
def open_sugar(rng):
    """Sugar grains pour out in a sparkly trickle."""
    d = 0.75
    env = env_points([(0, 0), (0.05, 1.0), (0.45, 0.8), (d, 0.0)], d)

    def grain(r, t):
        return modes(0.01, r.uniform(4500, 11000), [1.0, 1.6], [1.0, 0.4], [0.0025, 0.0015], r)
    out = grains(d, rng, lambda t: 1400 * env[min(len(env) - 1, samples(t))] + 1, grain,
                 lambda t: rng.uniform(0.2, 1.0))
    hiss = multiply(svf(noise(d, rng), 5000, 0.7, "hp"), env)
    mix_into(out, hiss, 0.0, 0.08)
    return out[: samples(d)]


@effect("Open_Cocoa", 406)
def open_cocoa(rng):
    """The cocoa tin's lid pops off with a tinny ring; a soft shake of powder."""
    out = silence(0.8)
    mix_into(out, bloop(950, 380, 0.1, 0.03, 0.25), 0.0, 0.8)
    mix_into(out, modes(0.5, 1150, [1.0, 1.58, 2.37, 3.2], [1.0, 0.6, 0.4, 0.25],
                        [0.14, 0.1, 0.07, 0.05], rng), 0.005, 0.25)
    for j, t in enumerate((0.24, 0.4, 0.56)):
        shake = multiply(svf(noise(0.12, rng), 1800, 0.7, "lp"), env_swell(0.12, 0.3, 1.5))
        mix_into(out, shake, t, 0.45 - 0.08 * j)
    return out


@effect("IngredientToBowl", 407)
def ingredient_to_bowl(rng):
    """An ingredient lands in the bowl: a soft plop and a ceramic tink."""
    out = silence(0.45)
    mix_into(out, thud(0.2, 150, 90, 0.05, rng, 0.5), 0.0, 1.0)
    mix_into(out, bloop(300, 520, 0.1, 0.035, 0.12), 0.005, 0.4)
    mix_into(out, modes(0.45, 1320, [1.0, 2.32, 3.9], [1.0, 0.35, 0.15], [0.2, 0.1, 0.05], rng), 0.0, 0.22)
    return out


@effect("PourBatter", 408)
def pour_batter(rng):
    """Thick batter glops out of the bowl into the cups."""
    d = 1.25
    out = multiply(svf(noise(d, rng), 550, 0.8, "lp"), env_swell(d, 0.3, 0.9))
    stream = multiply(svf(noise(d, rng), 950, 1.5, "bp"), env_swell(d, 0.4, 1.2))
    mix_into(out, stream, 0.0, 0.4)
    out = scale(out, 0.6)
    for j in range(9):
        t = 0.04 + j * 0.125 + rng.uniform(-0.02, 0.02)
        f = rng.uniform(130, 200)
        mix_into(out, bloop(f, f * 1.8, 0.16, 0.06, 0.2), t, 0.9 - 0.05 * j)
    return fade_edges(out[: samples(d)], 0.005, 0.15)


# --- decorating -----------------------------------------------------------------

@effect("ThumbnailClick", 501)
def thumbnail_click(rng):
    out = silence(0.12)
    mix_into(out, knock(midi_hz(86), 0.1, 0.018, rng, 0.4), 0.0, 0.8)
    mix_into(out, bloop(900, 1300, 0.06, 0.015, 0.1), 0.0, 0.35)
    return out


@effect("ThumbnailAppear", 502)
def thumbnail_appear(rng):
    """A thumbnail pops back into place (played quietly and pitched up)."""
    out = silence(0.3)
    mix_into(out, bloop(480, 1250, 0.12, 0.04, 0.2), 0.0, 0.8)
    mix_into(out, ping(midi_hz(96), 0.25, 0.07, GLOCK, rng), 0.04, 0.3)
    return out


@effect("ItemSelect", 503)
def item_select(rng):
    """An item is picked up: a light rising "bip"."""
    out = silence(0.2)
    mix_into(out, bloop(650, 1250, 0.14, 0.045, 0.25), 0.0, 0.8)
    mix_into(out, knock(midi_hz(88), 0.08, 0.012, rng, 0.3), 0.0, 0.3)
    return out


def pop_and_sparkle(rng, f0, f1, note, count, rising, seconds=0.5):
    out = silence(seconds)
    mix_into(out, bloop(f0, f1, 0.12, 0.04, 0.25), 0.0, 0.9)
    mix_into(out, thud(0.08, 200, 120, 0.02, rng, 0.2), 0.0, 0.35)
    mix_into(out, sparkle(rng, seconds - 0.05, note, count, 0.12, 0.45, 0.09, rising), 0.05)
    return out[: samples(seconds)]


@effect("ItemUse", 504)
def item_use(rng):
    """A decoration lands on the cupcake: soft pop, rising sparkle."""
    return pop_and_sparkle(rng, 420, 950, 91, 3, True)


@effect("ItemUse2", 505)
def item_use2(rng):
    return pop_and_sparkle(rng, 560, 1200, 93, 3, False)


@effect("ItemUse3", 506)
def item_use3(rng):
    out = silence(0.5)
    mix_into(out, ping(midi_hz(79), 0.4, 0.1, ([1.0, 3.9, 9.2], [1.0, 0.25, 0.06]), rng), 0.0, 0.8)
    mix_into(out, bloop(500, 1000, 0.1, 0.03, 0.2), 0.0, 0.5)
    shimmer = multiply(svf(noise(0.3, rng), 7500, 1.5, "bp"), env_swell(0.3, 0.25, 2))
    mix_into(out, shimmer, 0.04, 0.3)
    mix_into(out, sparkle(rng, 0.4, 96, 2, 0.07, 0.4, 0.08), 0.08)
    return out[: samples(0.5)]


@effect("PanelNext", 507)
def panel_next(rng):
    """The decoration drawer slides to the next panel."""
    out = silence(0.4)
    mix_into(out, whoosh(0.3, rng, [(0, 700), (0.3, 2000)], 1.0, 0.55), 0.0, 0.8)
    mix_into(out, knock(midi_hz(81), 0.1, 0.02, rng, 0.3), 0.27, 0.5)
    return out


@effect("BalloonPop", 508)
def balloon_pop(rng):
    out = silence(0.32)
    burst = multiply(noise(0.12, rng), env_perc(0.12, 0.0004, 0.012))
    mix_into(out, burst, 0.0, 0.8)
    mix_into(out, svf(burst, 1500, 1.0, "bp"), 0.0, 0.8)
    mix_into(out, thud(0.15, 180, 90, 0.035, rng, 0.2), 0.0, 0.7)
    flap = multiply(svf(noise(0.06, rng), 700, 2.0, "bp"),
                    [0.5 + 0.5 * math.sin(TAU * 70 * i / RATE) for i in range(samples(0.06))])
    mix_into(out, multiply(flap, env_perc(0.06, 0.001, 0.02)), 0.01, 0.4)
    return soft_clip(out, 1.2)


# --- end of session ----------------------------------------------------------------

@effect("Applause", 601)
def applause(rng):
    """A small room of children clapping (mixed under the "yay!" voices)."""
    d = 2.4
    env = env_points([(0, 0.3), (0.15, 1.0), (1.3, 0.9), (d, 0.0)], d)

    def clap(r, t):
        g = multiply(noise(0.03, r), env_perc(0.03, 0.0005, r.uniform(0.004, 0.008)))
        return svf(g, r.uniform(900, 2600), r.uniform(1.2, 2.5), "bp")
    out = grains(d, rng, lambda t: 70 * env[min(len(env) - 1, samples(t))] + 1, clap,
                 lambda t: rng.uniform(0.4, 1.0))
    return fade_edges(out, 0.01, 0.3)


@effect("EndSessionSparkle", 602)
def end_sparkle(rng):
    """A magical glissando of chimes with a soft shimmer."""
    d = 1.4
    out = silence(d)
    mix_into(out, sparkle(rng, d, 84, 12, 0.75, 0.7, 0.25), 0.0)
    for _ in range(10):
        t = rng.uniform(0.3, 1.0)
        mix_into(out, ping(midi_hz(penta_note(96, rng.randrange(8))), 0.4, 0.08, GLOCK, rng), t, 0.25)
    shimmer = multiply(svf(noise(d, rng), 8000, 1.2, "bp"), env_swell(d, 0.45, 2.0))
    mix_into(out, shimmer, 0.0, 0.12)
    return fade_edges(out[: samples(d)], 0.001, 0.3)


@effect("SnapshotTick", 603)
def snapshot(rng):
    """A camera shutter: two quick mechanical clicks."""
    out = silence(0.22)
    for t, f, a in ((0.0, 3200, 1.0), (0.075, 2400, 0.8)):
        mix_into(out, click(rng, f, 0.04, 0.006, 1.0), t, a)
        mix_into(out, modes(0.06, f * 0.6, [1.0, 2.1, 3.3], [1.0, 0.5, 0.3], [0.015, 0.01, 0.006], rng), t, 0.6 * a)
    mix_into(out, whoosh(0.1, rng, [(0, 1500), (0.1, 900)], 1.0, 0.5), 0.01, 0.15)
    return out


@effect("SelectTheme", 604)
def select_theme(rng):
    """A theme card is tapped: pop and a bright two-note ding."""
    out = silence(0.5)
    mix_into(out, bloop(500, 1050, 0.12, 0.04, 0.2), 0.0, 0.7)
    mix_into(out, ping(midi_hz(91), 0.45, 0.15, GLOCK, rng), 0.02, 0.5)
    mix_into(out, ping(midi_hz(96), 0.4, 0.15, GLOCK, rng), 0.1, 0.55)
    return fade_edges(out, 0.001, 0.1)


# --- command line ----------------------------------------------------------------

def render(job):
    name, outdir = job
    fn, seed = EFFECTS[name]
    x = fn(random.Random(seed))
    write_wav(os.path.join(outdir, name + ".wav"), x)
    return name, len(x) / RATE


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    outdir, names = argv[0], argv[1:] or sorted(EFFECTS)
    unknown = [n for n in names if n not in EFFECTS]
    if unknown:
        print("unknown effects:", ", ".join(unknown), file=sys.stderr)
        return 2
    os.makedirs(outdir, exist_ok=True)
    with Pool() as pool:
        for name, secs in pool.imap_unordered(render, [(n, outdir) for n in names]):
            print(f"  sfx {name:24s} {secs:5.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
