"""Small sample-level synthesis kit for the sound effects (Python stdlib only).

Signals are plain lists of floats at RATE samples per second, nominally in
[-1, 1]. Every generator that needs randomness takes a random.Random, so a
sound built from a fixed seed is the same on every run.

Contents: buffers and mixing, envelopes, oscillators, filters (static biquads
and a modulatable state-variable filter), struck-object "modes", noise
textures, a look-ahead limiter, and WAV output.
"""

import array
import math
import sys
import wave

RATE = 44100
TAU = 2.0 * math.pi


# --- buffers and mixing ------------------------------------------------------

def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def mix_into(dst, src, at=0.0, gain=1.0):
    """Add src into dst starting at `at` seconds, growing dst if needed."""
    start = samples(at)
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def mix_wrapped(dst, src, at=0.0, gain=1.0):
    """Add src into dst circularly (for loops): what runs past the end wraps."""
    n = len(dst)
    start = samples(at)
    for i, v in enumerate(src):
        dst[(start + i) % n] += v * gain
    return dst


def scale(x, gain):
    return [v * gain for v in x]


def multiply(x, env):
    return [a * b for a, b in zip(x, env)]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def soft_clip(x, drive=1.0):
    """Gentle saturation, used to round off stacked transients."""
    if drive <= 0:
        return list(x)
    norm = math.tanh(drive)
    return [math.tanh(v * drive) / norm for v in x]


# --- envelopes ---------------------------------------------------------------

def env_points(points, seconds=None):
    """Piecewise-linear envelope through (time, value) points."""
    total = seconds if seconds is not None else points[-1][0]
    n = samples(total)
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / RATE
        while j < len(points) - 2 and t >= points[j + 1][0]:
            j += 1
        t0, v0 = points[j]
        t1, v1 = points[min(j + 1, len(points) - 1)]
        if t <= t0:
            out[i] = v0
        elif t >= t1:
            out[i] = v1
        else:
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return out


def env_perc(seconds, attack=0.003, decay=0.1):
    """Fast linear attack then exponential decay (time constant `decay`),
    tapered to zero over the last 5 ms so a short buffer never ends in a step."""
    n = samples(seconds)
    a = max(1, samples(attack))
    out = [0.0] * n
    k = math.exp(-1.0 / (decay * RATE))
    v = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = v
            v *= k
    tail = min(n - a, samples(0.005))
    for i in range(max(0, tail)):
        out[n - 1 - i] *= i / tail
    return out


def env_swell(seconds, peak_at=0.5, shape=2.0):
    """Smooth rise and fall (a raised-sine bump) peaking at `peak_at` (0..1)."""
    n = samples(seconds)
    out = [0.0] * n
    for i in range(n):
        u = i / max(1, n - 1)
        if u < peak_at:
            w = 0.5 - 0.5 * math.cos(math.pi * u / peak_at)
        else:
            w = 0.5 + 0.5 * math.cos(math.pi * (u - peak_at) / (1.0 - peak_at))
        out[i] = w ** shape
    return out


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n = len(x)
    a = min(n, samples(fade_in))
    b = min(n, samples(fade_out))
    y = list(x)
    for i in range(a):
        y[i] *= i / a
    for i in range(b):
        y[n - 1 - i] *= i / b
    return y


def curve(seconds, points, kind="exp"):
    """A control curve (e.g. a frequency) through (time, value) points;
    'exp' interpolates geometrically, which suits pitch and cutoff sweeps."""
    if kind != "exp":
        return env_points(points, seconds)
    logs = [(t, math.log(v)) for t, v in points]
    return [math.exp(v) for v in env_points(logs, seconds)]


# --- oscillators -------------------------------------------------------------

def _freq_at(freq, i):
    return freq[i] if isinstance(freq, list) else freq


def sine(seconds, freq, phase=0.0):
    n = samples(seconds)
    out = [0.0] * n
    ph = phase
    sin = math.sin
    if isinstance(freq, list):
        for i in range(n):
            out[i] = sin(ph)
            ph += TAU * freq[i] / RATE
    else:
        step = TAU * freq / RATE
        for i in range(n):
            out[i] = sin(ph)
            ph += step
    return out


def harmonics(seconds, freq, amps, phase=0.0):
    """Additive tone: amps[k] is the level of harmonic k+1; harmonics above
    18 kHz are dropped so nothing aliases."""
    n = samples(seconds)
    out = [0.0] * n
    ph = phase
    sin = math.sin
    for i in range(n):
        f = _freq_at(freq, i)
        s = 0.0
        for k, a in enumerate(amps):
            if (k + 1) * f > 18000:
                break
            s += a * sin((k + 1) * ph)
        out[i] = s
        ph += TAU * f / RATE
    return out


def saw(seconds, freq):
    """Band-limited sawtooth (polyBLEP)."""
    n = samples(seconds)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        dt = _freq_at(freq, i) / RATE
        v = 2.0 * ph - 1.0
        if ph < dt:
            t = ph / dt
            v -= t + t - t * t - 1.0
        elif ph > 1.0 - dt:
            t = (ph - 1.0) / dt
            v -= t * t + t + t + 1.0
        out[i] = v
        ph += dt
        if ph >= 1.0:
            ph -= 1.0
    return out


def noise(seconds, rng):
    g = rng.uniform
    return [g(-1.0, 1.0) for _ in range(samples(seconds))]


def vibrato(seconds, base, rate, depth, delay=0.0):
    """A frequency curve wobbling around `base` (list or number) by the
    fraction `depth` at `rate` Hz, fading in after `delay` seconds."""
    n = samples(seconds)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        d = depth * min(1.0, max(0.0, (t - delay) / 0.08)) if delay else depth
        out[i] = _freq_at(base, i) * (1.0 + d * math.sin(TAU * rate * t))
    return out


# --- filters -----------------------------------------------------------------

def biquad(x, kind, freq, q=0.707, gain_db=0.0):
    """RBJ cookbook biquad: lowpass, highpass, bandpass, peak, lowshelf, highshelf."""
    w0 = TAU * freq / RATE
    cw, sw = math.cos(w0), math.sin(w0)
    alpha = sw / (2.0 * q)
    A = 10 ** (gain_db / 40.0)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "peak":
        b0, b1, b2 = 1 + alpha * A, -2 * cw, 1 - alpha * A
        a0, a1, a2 = 1 + alpha / A, -2 * cw, 1 - alpha / A
    elif kind in ("lowshelf", "highshelf"):
        sq = 2 * math.sqrt(A) * alpha
        if kind == "lowshelf":
            b0 = A * ((A + 1) - (A - 1) * cw + sq)
            b1 = 2 * A * ((A - 1) - (A + 1) * cw)
            b2 = A * ((A + 1) - (A - 1) * cw - sq)
            a0 = (A + 1) + (A - 1) * cw + sq
            a1 = -2 * ((A - 1) + (A + 1) * cw)
            a2 = (A + 1) + (A - 1) * cw - sq
        else:
            b0 = A * ((A + 1) + (A - 1) * cw + sq)
            b1 = -2 * A * ((A - 1) + (A + 1) * cw)
            b2 = A * ((A + 1) + (A - 1) * cw - sq)
            a0 = (A + 1) - (A - 1) * cw + sq
            a1 = 2 * ((A - 1) - (A + 1) * cw)
            a2 = (A + 1) - (A - 1) * cw - sq
    else:
        raise ValueError(kind)
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def svf(x, freq, q=0.707, mode="bp"):
    """Topology-preserving state-variable filter whose cutoff may change every
    sample (freq is a number or a list): 'lp', 'bp' (unity peak) or 'hp'."""
    n = len(x)
    out = [0.0] * n
    ic1 = ic2 = 0.0
    k = 1.0 / q
    tan = math.tan
    const = not isinstance(freq, list)
    if const:
        g = tan(math.pi * min(freq, 0.45 * RATE) / RATE)
        a1 = 1.0 / (1.0 + g * (g + k))
    for i in range(n):
        if not const:
            g = tan(math.pi * min(freq[i], 0.45 * RATE) / RATE)
            a1 = 1.0 / (1.0 + g * (g + k))
        v3 = x[i] - ic2
        v1 = a1 * (ic1 + g * v3)
        v2 = ic2 + g * v1
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "lp":
            out[i] = v2
        elif mode == "bp":
            out[i] = v1 * k
        else:
            out[i] = x[i] - k * v1 - v2
    return out


def formants(source, tracks):
    """Parallel band-pass formant bank. tracks: list of (freq curve, gain, q)."""
    out = [0.0] * len(source)
    for freq, gain, q in tracks:
        band = svf(source, freq, q, "bp")
        for i, v in enumerate(band):
            out[i] += v * gain
    return out


# --- struck objects ------------------------------------------------------------

def modes(seconds, freq, ratios, amps, decays, rng=None, detune=0.0):
    """A struck resonant object: a sum of exponentially decaying sines at
    freq * ratios with their own levels and decay time constants."""
    n = samples(seconds)
    out = [0.0] * n
    for r, a, d in zip(ratios, amps, decays):
        f = freq * r * (1.0 + (rng.uniform(-detune, detune) if rng else 0.0))
        if f >= 0.45 * RATE:
            continue
        ph = rng.uniform(0, TAU) if rng else 0.0
        # A complex rotator avoids a sin() call per sample.
        c, s = math.cos(TAU * f / RATE), math.sin(TAU * f / RATE)
        k = math.exp(-1.0 / (d * RATE))
        re, im = math.cos(ph) * a, math.sin(ph) * a
        for i in range(n):
            out[i] += im
            re, im = (re * c - im * s) * k, (re * s + im * c) * k
    # A 1 ms attack ramp keeps the strike from clicking, and a 5 ms fade keeps
    # a ring cut short by `seconds` from clicking at the end.
    ramp, tail = samples(0.001), samples(0.005)
    for i in range(min(ramp, n)):
        out[i] *= i / ramp
    for i in range(min(tail, n)):
        out[n - 1 - i] *= i / tail
    return out


GLOCK = ([1.0, 2.76, 5.40, 8.93], [1.0, 0.35, 0.12, 0.05])
WOOD = ([1.0, 2.57, 4.2, 6.1], [1.0, 0.45, 0.2, 0.08])
SMALL_BELL = ([1.0, 2.0, 2.71, 4.16, 5.43], [1.0, 0.22, 0.5, 0.18, 0.12])


def ping(freq, seconds=0.4, decay=0.12, kind=GLOCK, rng=None):
    """A small bright struck note (glockenspiel-like by default)."""
    ratios, amps = kind
    decays = [decay / (1.0 + 0.8 * j) for j in range(len(ratios))]
    return modes(seconds, freq, ratios, amps, decays, rng)


def knock(freq, seconds=0.12, decay=0.025, rng=None, click=0.25):
    """A wooden knock: a short modal body plus a tiny noise click."""
    ratios, amps = WOOD
    decays = [decay / (1.0 + 1.2 * j) for j in range(len(ratios))]
    body = modes(seconds, freq, ratios, amps, decays, rng)
    if click and rng:
        burst = multiply(noise(0.006, rng), env_perc(0.006, 0.0005, 0.0015))
        burst = svf(burst, min(freq * 6, 12000), 1.2, "bp")
        mix_into(body, burst, 0.0, click)
    return body


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


# --- textures ----------------------------------------------------------------

def grains(seconds, rng, density, make_grain, env=None):
    """Scatter short grains over `seconds`: density is grains per second
    (a number or a function of t in seconds); make_grain(rng, t) -> samples."""
    out = silence(seconds)
    t = 0.0
    while t < seconds:
        d = density(t) if callable(density) else density
        if d <= 0:
            t += 0.005
            continue
        t += rng.expovariate(d)
        if t >= seconds:
            break
        g = make_grain(rng, t)
        level = env(t) if env else 1.0
        mix_into(out, g, t, level)
    return out[: samples(seconds)]


def whoosh(seconds, rng, f_points, q=1.2, peak_at=0.5, shape=1.6):
    """Air rushing past: noise through a band-pass that sweeps along f_points
    (time, Hz), shaped by a smooth swell."""
    src = noise(seconds, rng)
    fc = curve(seconds, f_points)
    band = svf(svf(src, fc, q, "bp"), fc, q, "bp")  # two stages: airy, not hissy
    body = svf(src, [f * 0.5 for f in fc], 0.6, "lp")
    body = svf(body, [f * 0.5 for f in fc], 0.6, "lp")
    env = env_swell(seconds, peak_at, shape)
    return [(b + 0.35 * c) * e for b, c, e in zip(band, body, env)]


def bloop(f0, f1, seconds=0.09, decay=0.03, harm=0.15):
    """A water-drop / mouth pop: a sine whose pitch glides f0 -> f1 quickly."""
    f = curve(seconds, [(0.0, f0), (min(0.04, seconds * 0.5), f1), (seconds, f1 * 1.05)])
    tone = harmonics(seconds, f, [1.0, harm, harm * 0.3])
    return multiply(tone, env_perc(seconds, 0.002, decay))


# --- dynamics ------------------------------------------------------------------

def limit(x, ceiling, channels=1, lookahead=0.0015, release=0.04):
    """Look-ahead peak limiter: returns x with no sample above `ceiling`.
    The gain dips in a ramp over `lookahead` seconds before each peak and
    recovers with a `release` time constant, so the change never clicks."""
    from collections import deque
    frames = len(x) // channels
    need = [1.0] * frames
    for i in range(frames):
        p = max(abs(x[i * channels + c]) for c in range(channels))
        if p > ceiling:
            need[i] = ceiling / p
    d = max(1, samples(lookahead))
    # hold: the smallest gain needed anywhere in the next 2d frames
    held = [1.0] * frames
    q = deque()
    for i in range(frames + 2 * d):
        if i < frames:
            while q and need[q[-1]] >= need[i]:
                q.pop()
            q.append(i)
        while q and q[0] < i - 2 * d:
            q.popleft()
        j = i - 2 * d
        if j >= 0:
            held[j] = need[q[0]] if q else 1.0
    # release toward unity
    k = math.exp(-1.0 / (release * RATE))
    g, rel = 1.0, [0.0] * frames
    for i in range(frames):
        g = min(held[i], 1.0 - (1.0 - g) * k)
        rel[i] = g
    # a d-frame moving average turns the steps into ramps that end on the peak
    out = list(x)
    acc, win = 0.0, deque()
    for i in range(frames + d):
        v = rel[i] if i < frames else 1.0
        win.append(v)
        acc += v
        if len(win) > d:
            acc -= win.popleft()
        j = i - d + 1
        if 0 <= j < frames:
            gj = min(acc / len(win), rel[j])
            for c in range(channels):
                out[j * channels + c] *= gj
    return out


# --- output ------------------------------------------------------------------

def write_wav(path, x, channels=1):
    """Write 32-bit PCM (mono unless x is interleaved and channels=2)."""
    p = peak(x)
    g = 0.95 / p if p > 0.95 else 1.0  # never wrap; loudness is set later
    top = 2 ** 31 - 1
    data = array.array("i", (int(max(-1.0, min(1.0, v * g)) * top) for v in x))
    if sys.byteorder == "big":
        data.byteswap()  # WAV is little-endian
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(4)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
