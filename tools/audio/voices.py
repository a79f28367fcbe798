#!/usr/bin/env python3
"""Character voices, the studio voice and the children's cheer, spoken by
espeak-ng and shaped into characters with sox.

    voices.py OUTDIR [NAME ...]

writes OUTDIR/NAME.wav (mono, 44.1 kHz) for every line, or only the names
given. A line is a list of segments; each segment is spoken with the
character's espeak settings (optionally overridden), given its own sox
effects (a stretched "moo", a cackle), and the joined line then goes through
the character's sox chain. Lines longer than MAX_SECONDS are sped up (tempo,
not pitch) to fit.
"""

import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

MAX_SECONDS = 1.75

# Each character: espeak voice/pitch/speed, and the sox chain that makes the
# timbre (pitch moves formants too, which is what turns an adult synthetic
# voice into a child or a big animal).
CHARACTERS = {
    "girl": {
        "espeak": {"voice": "en-us+f5", "pitch": 78, "speed": 168},
        "sox": ["pitch", "330", "highpass", "140", "equalizer", "3200", "1.2q", "+3",
                "chorus", "0.9", "0.9", "25", "0.25", "0.4", "2", "-s",
                "reverb", "15", "50", "25", "0", "0", "-8"],
    },
    "cow": {
        "espeak": {"voice": "en-us+m3", "pitch": 30, "speed": 138},
        "sox": ["pitch", "-180", "bass", "+4", "160", "equalizer", "700", "1q", "+2",
                "lowpass", "6500", "highpass", "70",
                "reverb", "20", "60", "40", "0", "0", "-8"],
    },
    "witch": {
        "espeak": {"voice": "en-us+grandma", "pitch": 72, "speed": 150},
        "sox": ["pitch", "160", "highpass", "220", "equalizer", "1600", "1.5q", "+6",
                "overdrive", "4", "20", "tremolo", "8", "30",
                "reverb", "25", "40", "50", "0", "10", "-7"],
    },
    "boy": {
        "espeak": {"voice": "en-us+m1", "pitch": 72, "speed": 178},
        "sox": ["pitch", "480", "highpass", "130", "equalizer", "2500", "1q", "+2",
                "reverb", "12", "50", "25", "0", "0", "-8"],
    },
    "panda": {
        "espeak": {"voice": "en-us+f2", "pitch": 42, "speed": 140},
        "sox": ["pitch", "120", "lowpass", "3200", "bass", "+5", "250",
                "equalizer", "2800", "1q", "-3", "highpass", "90",
                "chorus", "0.8", "0.9", "30", "0.3", "0.3", "2", "-s",
                "reverb", "30", "70", "40", "0", "5", "-6"],
    },
}

KINDS = ["girl", "cow", "witch", "boy", "panda"]  # index = character kind number

# A stretched, gliding "moo" for the cow: slower without changing pitch,
# then a rise and a fall in pitch.
MOO = (["tempo", "-s", "0.55", "bend", "0.02,120,0.2", "0.05,-320,0.35"],
       {"speed": 110})
# A high, fast, wavering cackle for the witch.
CACKLE = (["pitch", "350", "tremolo", "13", "55"], {"pitch": 95, "speed": 210})

LINES = {
    "girl": {
        "VSuccess": [("Yay! Well done!",)],
        "MixtureReady": [("Mmm, all mixed!",)],
        "Icing": [("Time to decorate!",)],
        "OutOfOven": [("It's ready!",)],
        "Select": [("Hi! Let's bake!",)],
    },
    "cow": {
        "VSuccess": [("Moo", *MOO), ("velous!",)],
        "MixtureReady": [("Moo!", *MOO), ("All mixed!",)],
        "Icing": [("Let's decorate!",), ("Moo!", *MOO)],
        "OutOfOven": [("Moo!", *MOO), ("It's ready!",)],
        "Select": [("Moo!", *MOO), ("Let's bake!",)],
    },
    "witch": {
        "VSuccess": [("Hee hee!", *CACKLE), ("Well done!",)],
        "MixtureReady": [("Bubble, bubble! All mixed!",)],
        "Icing": [("Now, a little magic!",)],
        "OutOfOven": [("It's ready!",), ("Hee hee!", *CACKLE)],
        "Select": [("Hee hee hee!", *CACKLE), ("Let's bake!",)],
    },
    "boy": {
        "VSuccess": [("Awesome! Well done!",)],
        "MixtureReady": [("All mixed up!",)],
        "Icing": [("Let's decorate!",)],
        "OutOfOven": [("Yes! It's ready!",)],
        "Select": [("Hey! Let's bake!",)],
    },
    "panda": {
        "VSuccess": [("Yummy! Well done!",)],
        "MixtureReady": [("Mmm, nice and smooth!",)],
        "Icing": [("Ooh, let's decorate!",)],
        "OutOfOven": [("Ooh! It's ready!",)],
        "Select": [("Hello! Let's bake!",)],
    },
}

# The studio's name, bright and doubled a little so it sounds sung-out.
MEBO = {
    "espeak": {"voice": "en-us+f5", "pitch": 85, "speed": 150},
    "sox": ["pitch", "300", "highpass", "150", "equalizer", "3000", "1q", "+3",
            "chorus", "0.8", "0.9", "22", "0.4", "0.35", "2.5", "-s",
            "reverb", "20", "50", "40", "0", "0", "-6"],
}

# Children cheering "yay!": several voices, shifted and staggered.
CHEER = [  # (voice, espeak pitch, sox pitch shift, start s, level)
    ("en-us+f5", 80, 350, 0.00, 1.0),
    ("en-us+m1", 70, 520, 0.06, 0.8),
    ("en-us+f2", 75, 420, 0.11, 0.8),
    ("en-us+f4", 90, 300, 0.03, 0.7),
    ("en-us+m3", 80, 600, 0.15, 0.6),
]


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def duration(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True)
    return float(out.stdout)


TRIM = ["silence", "1", "0.005", "-50d", "reverse", "silence", "1", "0.005", "-50d", "reverse"]


def speak(text, settings, path):
    run(["espeak-ng", "-v", settings["voice"], "-p", str(settings["pitch"]),
         "-s", str(settings["speed"]), "-w", path, text])


def render_line(segments, profile, out, tmp):
    parts = []
    for i, seg in enumerate(segments):
        text, effects, overrides = seg if len(seg) == 3 else (seg[0], [], {})
        settings = dict(profile["espeak"], **overrides)
        raw = os.path.join(tmp, f"seg{i}.wav")
        speak(text, settings, raw)
        shaped = os.path.join(tmp, f"seg{i}s.wav")
        run(["sox", "-R", raw, shaped, "rate", "44100"] + TRIM + effects)
        parts.append(shaped)
    joined = os.path.join(tmp, "joined.wav")
    if len(parts) == 1:
        run(["sox", "-R", parts[0], joined])
    else:  # 40 ms between segments keeps them one phrase
        gap = os.path.join(tmp, "gap.wav")
        run(["sox", "-R", "-n", "-r", "44100", "-c", "1", gap, "trim", "0", "0.04"])
        seq = [parts[0]]
        for p in parts[1:]:
            seq += [gap, p]
        run(["sox", "-R"] + seq + [joined])
    shaped = os.path.join(tmp, "shaped.wav")
    run(["sox", "-R", joined, shaped, "remix", "-"] + profile["sox"] + ["rate", "44100"] + TRIM)
    d = duration(shaped)
    fit = ["tempo", "-s", f"{d / MAX_SECONDS:.4f}"] if d > MAX_SECONDS else []
    run(["sox", "-R", shaped, "-b", "32", out, "gain", "-n", "-3"] + fit)


def render_cheer(out, tmp):
    parts = []
    for i, (voice, ep, shift, start, level) in enumerate(CHEER):
        raw = os.path.join(tmp, f"cheer{i}.wav")
        speak("Yaaay!", {"voice": voice, "pitch": ep, "speed": 120}, raw)
        shaped = os.path.join(tmp, f"cheer{i}s.wav")
        run(["sox", "-R", raw, shaped, "rate", "44100"] + TRIM +
             ["tempo", "-s", "0.7", "pitch", str(shift), "bend", "0.1,150,0.3",
              "pad", f"{start}", "0", "vol", f"{level}"])
        parts.append(shaped)
    mixed = os.path.join(tmp, "cheer.wav")
    run(["sox", "-R", "-m"] + parts + [mixed])
    run(["sox", "-R", mixed, "-b", "32", out, "highpass", "150",
         "reverb", "40", "50", "70", "0", "10", "-4", "gain", "-n", "-3"])


def jobs():
    for kind, character in enumerate(KINDS):
        for line, segments in LINES[character].items():
            yield f"{line}_{kind}", (segments, CHARACTERS[character])
    yield "MEBO_Voice_8", ([("Mebo!",)], MEBO)
    yield "CheerVoices", None


def render(name, line, outdir):
    out = os.path.join(outdir, name + ".wav")
    with tempfile.TemporaryDirectory() as tmp:
        if line is None:
            render_cheer(out, tmp)
        else:
            render_line(line[0], line[1], out, tmp)
    return name, duration(out)


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    outdir, wanted = argv[0], set(argv[1:])
    os.makedirs(outdir, exist_ok=True)
    todo = [(n, s) for n, s in jobs() if not wanted or n in wanted]
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for name, secs in pool.map(lambda j: render(j[0], j[1], outdir), todo):
            print(f"  voice {name:22s} {secs:5.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
