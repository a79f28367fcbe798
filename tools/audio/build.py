#!/usr/bin/env python3
"""Build every sound in manifest.tsv from scratch into assets/.

    build.py [--work DIR] [NAME ...]

Renders the raw material (sfx.py, voices.py, music.py + fluidsynth) into a
work folder, then finishes each manifest entry: mono or stereo 44.1 kHz,
leading and trailing silence trimmed, short edge fades, loudness matched to
its kind's target with a peak ceiling, 16-bit with dither, Ogg Vorbis.
Loops keep their exact length and get no trim or fades. With NAMEs only those
entries are rebuilt (their raw material is still rendered in full).
"""

import argparse
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

from dsp import biquad, limit

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100

# Loudness targets, measured with the loudness-meter (K) weighting. Effects
# and voices are matched on their loudest 50 ms (short_term_db), which tracks
# how loud a short sound feels better than the whole-file RMS does; music is
# matched on its overall RMS and sits a few dB under the effects. The peak
# ceilings leave room for the encoder's overshoot; a sound whose peaks would
# pass the ceiling at its target is limited by up to MAX_LIMITING dB, and
# only beyond that does it stay quieter than the target.
TARGET_SHORT_TERM = {"effect": -13.0, "loop": -13.0, "voice": -13.0}
MUSIC_RMS = -20.0
PEAK_CEILING = -1.5
MUSIC_PEAK_CEILING = -3.0
DECODED_PEAK_LIMIT = -1.0
MAX_LIMITING = 6.0  # dB a short transient may be limited by to reach the target
OGG_QUALITY = "4"
SEAM_FADE = 0.03  # seconds of cross-fade hiding the join of a music loop

FLUIDSYNTH = ["fluidsynth", "-ni", "-q", "-C", "0", "-R", "1", "-g", "0.5",
              "-r", str(RATE), "-O", "float", "-T", "wav",
              "-o", "synth.reverb.room-size=0.45", "-o", "synth.reverb.damp=0.3",
              "-o", "synth.reverb.level=0.55"]


class Entry:
    def __init__(self, folder, name, kind, budget, source, level, purpose):
        self.folder, self.name, self.kind = folder, name, kind
        self.budget, self.source = float(budget), source
        self.level, self.purpose = float(level), purpose

    @property
    def out(self):
        return os.path.join(ASSETS, self.folder, self.name + ".ogg")


def read_manifest():
    entries = []
    with open(os.path.join(HERE, "manifest.tsv"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                entries.append(Entry(*line.split("\t")))
    return entries


def run(cmd, text=True):
    r = subprocess.run(cmd, capture_output=True, text=text)
    if r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)}\n{r.stderr}")
    return r


STAT_FIELDS = ("Pk lev dB", "RMS lev dB", "Length s")


def stats(path):
    """A few fields of `sox stats` (the overall column)."""
    res = {}
    for line in run(["sox", path, "-n", "stats"]).stderr.splitlines():
        for field in STAT_FIELDS:
            if line.startswith(field):
                res[field] = float(line[len(field):].split()[0])
    return res


def k_weighted(x, channels=1):
    """The loudness-meter weighting (a high shelf near 1.7 kHz and a gentle
    low cut), so bright and dull sounds are compared as the ear hears them."""
    out = [0.0] * len(x)
    for c in range(channels):
        ch = biquad(biquad(list(x[c::channels]), "highshelf", 1681.0, 0.707, 4.0), "highpass", 38.0, 0.5)
        out[c::channels] = ch
    return out


def short_term_db(x, channels=1, window=0.05, hop=0.01):
    """Loudest K-weighted RMS over any `window` seconds (channels pooled), in dB."""
    w, h = int(window * RATE) * channels, int(hop * RATE) * channels
    sq = [v * v for v in k_weighted(x, channels)]
    best, acc = 0.0, sum(sq[:w])
    best = acc
    for start in range(h, max(1, len(sq) - w + 1), h):
        acc = sum(sq[start:start + w])
        best = max(best, acc)
    return 10 * math.log10(max(best / min(w, len(sq)), 1e-20))


def peak_db(x):
    return 20 * math.log10(max(max(abs(v) for v in x), 1e-10))


def decoded_peak_db(ogg):
    return stats(ogg)["Pk lev dB"]


def encode(wav, ogg, name):
    serial = str(zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF)
    run(["oggenc", "-Q", "-q", OGG_QUALITY, "--serial", serial, "-o", ogg, wav])


# --- raw material -------------------------------------------------------------

def render_raw(work):
    py = sys.executable
    sfx_dir, voice_dir, midi_dir = (os.path.join(work, d) for d in ("sfx", "voice", "midi"))
    print("synthesising effects")
    subprocess.run([py, os.path.join(HERE, "sfx.py"), sfx_dir], check=True)
    print("speaking voices")
    subprocess.run([py, os.path.join(HERE, "voices.py"), voice_dir], check=True)
    print("writing MIDI")
    subprocess.run([py, os.path.join(HERE, "music.py"), midi_dir], check=True)
    print("rendering MIDI with fluidsynth")
    mids = sorted(f for f in os.listdir(midi_dir) if f.endswith(".mid"))

    def synth(mid):
        wav = os.path.join(midi_dir, mid[:-4] + ".wav")
        run(FLUIDSYNTH + ["-F", wav, SOUNDFONT, os.path.join(midi_dir, mid)])
        return mid
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for mid in pool.map(synth, mids):
            print("  fluidsynth", mid)
    pieces = {}
    with open(os.path.join(midi_dir, "pieces.tsv")) as f:
        for line in f:
            name, kind, start, length = line.split("\t")
            pieces[name] = (kind, float(start), float(length))
    return {"sfx": sfx_dir, "voice": voice_dir, "midi": midi_dir, "pieces": pieces}


def source_wav(entry, raw, tmp):
    if entry.source.startswith("mix:"):
        a, b = entry.source[4:].split("+")
        late = os.path.join(tmp, "late.wav")
        # the cheering voices come in just after the first claps
        run(["sox", "-R", os.path.join(raw["voice"], b + ".wav"), late, "pad", "0.08", "0"])
        mixed = os.path.join(tmp, "mix.wav")
        run(["sox", "-R", "-m", "-v", "0.55", os.path.join(raw["sfx"], a + ".wav"),
             "-v", "1.0", late, "-b", "32", mixed])
        return mixed
    return os.path.join(raw[entry.source], entry.name + ".wav")


# --- finishing ----------------------------------------------------------------

# Trim both ends below -55 dB (after peaking the sound at -3 dBFS), with a
# 0.5 ms fade-in and a 20 ms fade-out, the latter applied while reversed.
TRIM_AND_FADE = ["silence", "1", "0.001", "-55d", "fade", "h", "0.0005",
                 "reverse", "silence", "1", "0.001", "-55d", "fade", "h", "0.02", "reverse"]


def read_float(path, channels):
    raw_bytes = run(["sox", path, "-t", "f32", "-c", str(channels), "-r", str(RATE), "-"],
                    text=False).stdout
    return array.array("f", raw_bytes)


def write_float(x, channels, path):
    """Write float samples as 16-bit WAV (sox dithers, repeatably with -R)."""
    with tempfile.NamedTemporaryFile(suffix=".f32", delete=False) as f:
        f.write(array.array("f", x).tobytes())
    try:
        run(["sox", "-R", "-t", "f32", "-r", str(RATE), "-c", str(channels), f.name, "-b", "16", path])
    finally:
        os.unlink(f.name)


def db(v):
    return 20 * math.log10(max(v, 1e-10))


def undb(v):
    return 10 ** (v / 20)


def fit_to_budget(x, seconds):
    """Bells and chords can ring on past what the game needs: end them inside
    the time budget with a fade over the last third (at most 0.3 s)."""
    n = int(seconds * RATE)
    f = int(min(0.3, seconds / 3) * RATE)
    y = list(x[:n])
    for i in range(f):
        y[n - 1 - i] *= (i / f) ** 2
    return y


def finish_mono(entry, raw, tmp):
    """Effects, loops and voices: returns (samples, channels, gain dB applied)."""
    src = source_wav(entry, raw, tmp)
    shaped = os.path.join(tmp, "shaped.wav")
    chain = ["remix", "-", "rate", "-v", str(RATE), "gain", "-n", "-3"]
    if entry.kind != "loop":  # a loop keeps its exact length and its seam
        chain = ["remix", "-", "rate", "-v", str(RATE), "highpass", "20", "gain", "-n", "-3"] + TRIM_AND_FADE
    run(["sox", "-R", src, "-b", "32", shaped] + chain)
    x = read_float(shaped, 1)
    if entry.kind != "loop" and len(x) > (entry.budget - 0.02) * RATE:
        x = fit_to_budget(x, entry.budget - 0.02)
    target = TARGET_SHORT_TERM[entry.kind] + entry.level
    gain = min(target - short_term_db(x), PEAK_CEILING - peak_db(x) + MAX_LIMITING)
    y = [v * undb(gain) for v in x]
    if peak_db(y) > PEAK_CEILING:
        y = limit(y, undb(PEAK_CEILING))
    return y, 1, gain


def finish_music(entry, raw, tmp):
    """Cut the middle pass of a three-pass render and hide the join."""
    kind, start, length = raw["pieces"][entry.name]
    x = read_float(os.path.join(raw["midi"], entry.name + ".wav"), 2)
    n = int(round(length * RATE))
    s = int(round(start * RATE))
    m = int(round(SEAM_FADE * RATE))
    out = array.array("f", x[2 * s: 2 * (s + n)])
    # The loop's end flows into its start: blend the start with what followed
    # the end in the render, so the join is continuous to the sample.
    for i in range(m):
        w = i / m
        for c in range(2):
            out[2 * i + c] = w * out[2 * i + c] + (1.0 - w) * x[2 * (s + n + i) + c]
    rms = math.sqrt(sum(v * v for v in k_weighted(out, 2)) / len(out))
    gain = min(MUSIC_RMS - db(rms), MUSIC_PEAK_CEILING - db(max(abs(v) for v in out)))
    g = undb(gain)
    return [v * g for v in out], 2, gain


def finish(entry, raw):
    with tempfile.TemporaryDirectory() as tmp:
        if entry.kind == "music":
            y, channels, gain = finish_music(entry, raw, tmp)
        else:
            y, channels, gain = finish_mono(entry, raw, tmp)
        os.makedirs(os.path.dirname(entry.out), exist_ok=True)
        final = os.path.join(tmp, "final.wav")
        backoff = 0.0
        for _ in range(4):
            write_float([v * undb(backoff) for v in y] if backoff else y, channels, final)
            encode(final, entry.out, entry.name)
            pk = decoded_peak_db(entry.out)
            if pk <= DECODED_PEAK_LIMIT - 0.2:
                break
            backoff -= pk - (DECODED_PEAK_LIMIT - 0.3)  # encoder overshoot: back off, redo
        return entry.name, gain + backoff, pk


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--work", help="keep the raw material in this folder")
    ap.add_argument("names", nargs="*")
    args = ap.parse_args(argv)
    entries = read_manifest()
    if args.names:
        known = {e.name for e in entries}
        missing = [n for n in args.names if n not in known]
        if missing:
            print("not in manifest:", ", ".join(missing), file=sys.stderr)
            return 2
        entries = [e for e in entries if e.name in args.names]
    work = args.work or tempfile.mkdtemp(prefix="audio-build-")
    try:
        raw = render_raw(work)
        print("finishing", len(entries), "files")
        with ProcessPoolExecutor() as pool:
            for name, gain, pk in pool.map(finish, entries, [raw] * len(entries)):
                print(f"  {name:24s} gain {gain:+6.1f} dB  peak {pk:6.2f} dBFS")
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
