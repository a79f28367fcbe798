#!/usr/bin/env python3
"""The music and the tuned jingles, written as General MIDI files.

    music.py OUTDIR

writes OUTDIR/NAME.mid for every piece and OUTDIR/pieces.tsv, one line per
piece: name, kind ("loop" or "oneshot"), loop start and loop length in
seconds (loops only). A loop is written three times over; build.py keeps the
middle pass, which starts with the tails of the pass before it, so the cut
joins without a seam.
"""

import os
import sys

from midi import Song, note, phrase

# General MIDI programs (0-based) and drum keys used below.
CELESTA, GLOCK, MUSIC_BOX, VIBES, MARIMBA, XYLO = 8, 9, 10, 11, 12, 13
NYLON, AC_BASS, PIZZ, HARP, TIMPANI, STRINGS = 24, 32, 45, 46, 47, 48
TRUMPET, BRASS, FLUTE = 56, 61, 73
KICK, SIDE_STICK, SNARE, CLAP, CRASH, TAMB, SPLASH = 36, 37, 38, 39, 49, 54, 55
MARACAS, HI_WOOD, LO_WOOD, OPEN_TRI = 70, 76, 77, 81
DRUMS = 9

QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11)}


def chord(sym):
    """'F' -> (root pitch class, intervals); 'Bbm', 'C7', 'F#m' also work."""
    i = 2 if len(sym) > 1 and sym[1] in "#b" else 1
    root = note(sym[:i] + "0") % 12
    return root, QUALITIES[sym[i:]]


def voicing(sym, low):
    """The chord's tones, each placed in the octave [low, low + 12)."""
    root, ivs = chord(sym)
    return sorted(low + (root + iv - low) % 12 for iv in ivs)


def bass_note(sym, low, interval=0):
    root, _ = chord(sym)
    return low + (root + interval - low) % 12


def bars(progression):
    """Expand ['C', ('Dm', 'G'), ...] into (start beat, beats, symbol)."""
    out = []
    for b, bar in enumerate(progression):
        syms = bar if isinstance(bar, tuple) else (bar,)
        for k, s in enumerate(syms):
            out.append((4 * b + 4 * k / len(syms), 4 / len(syms), s))
    return out


def melody(track, channel, lines, start, **kw):
    t = start
    for bar in lines:
        end = phrase(track, channel, bar, t, **kw)
        assert abs(end - t - 4) < 1e-9, f"bar does not fill 4 beats: {bar}"
        t = end
    return t


# --- loops -------------------------------------------------------------------

HOME_CHORDS = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C",
               "Bb", "C", "Am", "Dm", "Gm", "C7", "F", "C7"]
HOME_A = ["C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 G5:1",
          "A5:1.5 F5:0.5 D5:2",
          "D5:0.5 F5:0.5 Bb5:1 A5:0.5 G5:0.5 F5:1",
          "G5:2 E5:1 C5:1",
          "C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 C6:1",
          "A5:1.5 G5:0.5 F5:1 D5:1",
          "G5:1 Bb5:1 A5:0.5 G5:0.5 F5:0.5 E5:0.5",
          "G5:1.5 A5:0.5 G5:2"]
HOME_B = ["F5:1 D6:1 C6:1 Bb5:1",
          "A5:0.5 Bb5:0.5 C6:1 G5:2",
          "A5:1 C6:1 E6:1.5 D6:0.5",
          "C6:1 A5:1 F5:2",
          "Bb5:1 A5:0.5 G5:0.5 D5:1 G5:1",
          "E5:1 G5:1 C6:1 Bb5:1",
          "A5:1.5 G5:0.5 F5:1 A5:1",
          "G5:2 E5:1 C5:1"]


def home(song, at, tr):
    """Home and theme screens: a gentle flute tune over marimba in F major."""
    melody(tr["flute"], 0, HOME_A + HOME_B, at, velocity=78, legato=0.95)
    melody(tr["glock"], 1, HOME_B, at + 32, velocity=40, legato=0.5)
    for start, beats, sym in bars(HOME_CHORDS):
        t = at + start
        tones = voicing(sym, 55)
        ext = tones[:3] + [tones[0] + 12, tones[1] + 12]
        for k, idx in enumerate((0, 1, 2, 3, 4, 3, 2, 1)):
            tr["marimba"].note(2, ext[idx], t + 0.5 * k, 0.45, 58 if k % 2 == 0 else 46)
        root, fifth = bass_note(sym, 36), bass_note(sym, 36, 7)
        for off, p, d in ((0, root, 1.4), (1.5, fifth, 0.45), (2, root, 0.9), (3, fifth, 0.9)):
            tr["bass"].note(3, p, t + off, d, 70 if off == 0 else 58)
        for p in voicing(sym, 60):
            tr["strings"].note(4, p, t, 3.9, 38)
        d = tr["drums"]
        for beat in range(4):
            d.note(DRUMS, KICK if beat % 2 == 0 else SIDE_STICK, t + beat, 0.2, 50 if beat % 2 == 0 else 34)
            d.note(DRUMS, MARACAS, t + beat, 0.1, 34)
            d.note(DRUMS, MARACAS, t + beat + 0.5, 0.1, 24)
        if start % 16 == 0:
            d.note(DRUMS, OPEN_TRI, t, 0.5, 30)


def home_tracks(song):
    return {
        "flute": song.track("flute", 0, FLUTE, volume=96, pan=58, reverb=60),
        "glock": song.track("glock", 1, GLOCK, volume=70, pan=80, reverb=60),
        "marimba": song.track("marimba", 2, MARIMBA, volume=92, pan=44, reverb=45),
        "bass": song.track("bass", 3, AC_BASS, volume=96, pan=64, reverb=20),
        "strings": song.track("strings", 4, STRINGS, volume=60, pan=72, reverb=70),
        "drums": song.track("drums", DRUMS, volume=70, pan=64, reverb=30),
    }


PLAY_CHORDS = ["C", "Am", "F", "G", "C", "Am", ("Dm", "G"), "C",
               "F", "G", "Em", "Am", "F", "G7", ("C", "Am"), ("Dm", "G7")]
PLAY_A = ["E5:0.5 G5:0.5 C6:0.5 r:0.5 G5:0.5 E5:0.5 r:1",
          "A5:0.5 r:0.5 A5:0.5 C6:0.5 B5:0.5 A5:0.5 r:1",
          "F5:0.5 A5:0.5 C6:0.5 r:0.5 A5:0.5 F5:0.5 r:1",
          "G5:0.5 r:0.5 B5:0.5 D6:0.5 C6:0.5 B5:0.5 G5:1",
          "E5:0.5 G5:0.5 C6:0.5 r:0.5 D6:0.5 C6:0.5 r:1",
          "E6:0.5 r:0.5 D6:0.5 C6:0.5 A5:1 r:1",
          "F5:0.5 A5:0.5 D6:0.5 C6:0.5 B5:0.5 G5:0.5 D5:0.5 F5:0.5",
          "E5:1 r:0.5 G5:0.5 C6:1 r:1"]
PLAY_B = ["A5:0.5 C6:0.5 F6:0.5 r:0.5 E6:0.5 C6:0.5 r:1",
          "D6:0.5 r:0.5 D6:0.5 B5:0.5 G5:0.5 B5:0.5 r:1",
          "E6:0.5 r:0.5 B5:0.5 G5:0.5 E5:0.5 G5:0.5 r:1",
          "A5:0.5 C6:0.5 E6:0.5 r:0.5 D6:0.5 C6:0.5 r:1",
          "C6:0.5 A5:0.5 F5:0.5 A5:0.5 C6:1 r:1",
          "B5:0.5 D6:0.5 G6:0.5 r:0.5 F6:0.5 D6:0.5 r:1",
          "E6:0.5 D6:0.5 C6:0.5 G5:0.5 A5:0.5 C6:0.5 E6:0.5 C6:0.5",
          "D6:0.5 A5:0.5 F5:0.5 A5:0.5 G5:0.5 B5:0.5 D6:0.5 B5:0.5"]


def gameplay(song, at, tr):
    """Gameplay: light and bouncy, staccato marimba then xylophone over
    oom-pah pizzicato and a nylon-guitar afterbeat, C major."""
    melody(tr["marimba"], 0, PLAY_A, at, velocity=72, legato=0.5, accent=6)
    melody(tr["xylo"], 1, PLAY_B, at + 32, velocity=62, legato=0.45, transpose=-12, accent=6)
    for start, beats, sym in bars(PLAY_CHORDS):
        t = at + start
        root, fifth = bass_note(sym, 40), bass_note(sym, 40, 7)
        for k in range(int(beats)):
            tr["pizz"].note(2, root if k % 2 == 0 else fifth, t + k, 0.45, 78 if k % 2 == 0 else 64)
            if k % 2 == 1:
                for p in voicing(sym, 62):
                    tr["guitar"].note(3, p, t + k, 0.35, 50)
    d = tr["drums"]
    for b in range(16):
        t = at + 4 * b
        for beat in range(4):
            if beat % 2 == 0:
                d.note(DRUMS, KICK, t + beat, 0.2, 44)
            d.note(DRUMS, MARACAS, t + beat, 0.1, 30)
            d.note(DRUMS, MARACAS, t + beat + 0.5, 0.1, 20)
        d.note(DRUMS, HI_WOOD if b % 2 == 0 else LO_WOOD, t + 3.5, 0.1, 34)
        if b == 15:  # a small woodblock turnaround into the top of the loop
            for k, key in enumerate((HI_WOOD, LO_WOOD, HI_WOOD)):
                d.note(DRUMS, key, t + 2.5 + 0.25 * k, 0.1, 30 + 5 * k)


def gameplay_tracks(song):
    return {
        "marimba": song.track("marimba", 0, MARIMBA, volume=100, pan=54, reverb=45),
        "xylo": song.track("xylophone", 1, XYLO, volume=82, pan=74, reverb=45),
        "pizz": song.track("pizzicato", 2, PIZZ, volume=100, pan=60, reverb=35),
        "guitar": song.track("nylon guitar", 3, NYLON, volume=70, pan=84, reverb=40),
        "drums": song.track("drums", DRUMS, volume=64, pan=64, reverb=25),
    }


END_CHORDS = ["G", "C", "D", "G", "Em", "C", "Am", "D", "G", "C", "D", "D7"]
END_TUNE = ["G4:0.5 B4:0.5 D5:1 B4:0.5 D5:0.5 G5:1",
            "E5:1 G5:0.5 E5:0.5 C5:1 E5:1",
            "F#5:0.5 E5:0.5 D5:0.5 E5:0.5 F#5:1 A5:1",
            "G5:1.5 D5:0.5 B4:1 r:1",
            "E5:0.5 F#5:0.5 G5:0.5 E5:0.5 B5:1 G5:1",
            "A5:0.5 G5:0.5 E5:0.5 C5:0.5 E5:1 G5:1",
            "A5:0.5 B5:0.5 C6:0.5 B5:0.5 A5:1 E5:1",
            "F#5:0.5 E5:0.5 F#5:0.5 A5:0.5 D5:2",
            "G4:0.5 B4:0.5 D5:1 B4:0.5 D5:0.5 G5:1",
            "E5:1 G5:0.5 E5:0.5 C5:1 E5:1",
            "F#5:0.5 G5:0.5 A5:0.5 B5:0.5 C6:1 A5:1",
            "F#5:1 A5:0.5 F#5:0.5 E5:0.5 D5:0.5 C5:0.5 A4:0.5"]


def end_session(song, at, tr):
    """End of a session: a little celebration march in G major."""
    melody(tr["trumpet"], 0, END_TUNE, at, velocity=74, legato=0.85, accent=8)
    melody(tr["xylo"], 1, END_TUNE[:4], at, velocity=56, legato=0.5, transpose=12)
    melody(tr["glock"], 5, END_TUNE[4:8], at + 16, velocity=46, legato=0.5, transpose=12)
    melody(tr["xylo"], 1, END_TUNE[8:], at + 32, velocity=56, legato=0.5, transpose=12)
    progression = bars(END_CHORDS)
    for i, (start, beats, sym) in enumerate(progression):
        t = at + start
        nxt = progression[(i + 1) % len(progression)][2]
        for off in (0.0, 1.5, 2.5):
            for p in voicing(sym, 55):
                tr["brass"].note(2, p, t + off, 0.35, 52 if off == 0 else 44)
        walk = (bass_note(sym, 40), bass_note(sym, 40, chord(sym)[1][1]),
                bass_note(sym, 40, 7), bass_note(nxt, 40) - 1)
        for k, p in enumerate(walk):
            tr["bass"].note(3, p, t + k, 0.85, 74 if k == 0 else 62)
    d = tr["drums"]
    for b in range(12):
        t = at + 4 * b
        for beat in range(4):
            d.note(DRUMS, KICK if beat % 2 == 0 else SNARE, t + beat, 0.2, 56 if beat % 2 == 0 else 44)
            if beat % 2 == 1:
                d.note(DRUMS, CLAP, t + beat, 0.2, 40)
            d.note(DRUMS, TAMB, t + beat, 0.1, 36)
            d.note(DRUMS, TAMB, t + beat + 0.5, 0.1, 26)
        if b in (0, 8):
            d.note(DRUMS, CRASH, t, 1.0, 44)
        if b == 11:  # snare pickup back to the top
            for k in range(4):
                d.note(DRUMS, SNARE, t + 3 + 0.25 * k, 0.1, 34 + 8 * k)


def end_session_tracks(song):
    return {
        "trumpet": song.track("trumpet", 0, TRUMPET, volume=84, pan=60, reverb=50),
        "xylo": song.track("xylophone", 1, XYLO, volume=78, pan=80, reverb=45),
        "glock": song.track("glockenspiel", 5, GLOCK, volume=72, pan=80, reverb=55),
        "brass": song.track("brass", 2, BRASS, volume=64, pan=44, reverb=50),
        "bass": song.track("bass", 3, AC_BASS, volume=100, pan=64, reverb=20),
        "drums": song.track("drums", DRUMS, volume=66, pan=64, reverb=30),
    }


LOOPS = {  # name: (bpm, beats per pass, tracks, composer)
    # Tempos are chosen so one pass is a whole number of 64-sample synth blocks.
    "HomeMusic": (100, 64, home_tracks, home),
    "GameplayMusic": (112, 64, gameplay_tracks, gameplay),
    "EndSessionMusic": (126, 48, end_session_tracks, end_session),
}


def write_loop(name, outdir):
    bpm, beats, make_tracks, compose = LOOPS[name]
    song = Song(bpm)
    tr = make_tracks(song)
    for k in range(3):
        compose(song, k * beats, tr)
    song.write(os.path.join(outdir, name + ".mid"), 3 * beats + 1)
    return song.seconds(beats), song.seconds(beats)


# --- one-shot jingles ------------------------------------------------------------

def logo_music(outdir):
    """The splash jingle (C major, 120 bpm): a bouncy motif while the cat
    peeks, a harp run as it leaps (about 2 s in), and a bright "ta-da" chord
    at 3 s, under the logo bells, ringing out by 5 s."""
    song = Song(120)
    mar = song.track("marimba", 0, MARIMBA, volume=100, pan=50, reverb=50)
    cel = song.track("celesta", 1, CELESTA, volume=70, pan=80, reverb=60)
    piz = song.track("pizzicato", 2, PIZZ, volume=100, pan=64, reverb=40)
    harp = song.track("harp", 3, HARP, volume=96, pan=70, reverb=60)
    strings = song.track("strings", 4, STRINGS, volume=84, pan=56, reverb=70)
    glock = song.track("glockenspiel", 5, GLOCK, volume=84, pan=74, reverb=60)
    flute = song.track("flute", 6, FLUTE, volume=80, pan=40, reverb=60)
    drums = song.track("drums", DRUMS, volume=80, pan=64, reverb=40)
    motif = "G4:0.5 C5:0.5 E5:0.5 G5:0.5 A5:0.5 G5:0.5 E5:0.25 F5:0.25 D5:0.5"
    phrase(mar, 0, motif, 0, velocity=84, legato=0.7)
    phrase(cel, 1, motif, 0, velocity=50, legato=0.5, transpose=12)
    phrase(piz, 2, "C3:1 G2:1 F2:1 G2:1 G2:2", 0, velocity=84, legato=0.5)
    for k in range(8):
        drums.note(DRUMS, MARACAS, 0.5 * k, 0.1, 40 if k % 2 == 0 else 28)
    drums.note(DRUMS, HI_WOOD, 1.5, 0.1, 50)
    drums.note(DRUMS, LO_WOOD, 3.5, 0.1, 50)
    run = ["C5", "D5", "E5", "F5", "G5", "A5", "B5", "C6", "D6", "E6", "F6", "G6", "A6", "B6"]
    for k, p in enumerate(run):
        harp.note(3, p, 4 + 0.14 * k, 0.6, 60 + 2 * k)
    for p in ("G3", "B3", "D4", "F4"):
        strings.note(4, p, 4, 2, 44)
    # the landing chord at beat 6 = 3.0 s
    for p in ("C4", "E4", "G4", "C5"):
        strings.note(4, p, 6, 3.4, 74)
    for p in ("C5", "E5", "G5"):
        mar.note(0, p, 6, 1.0, 90)
    for p in ("C6", "G6"):
        glock.note(5, p, 6, 2.0, 70)
    piz.note(2, "C3", 6, 1.0, 96)
    flute.note(6, "E6", 6, 3.2, 70)
    drums.note(DRUMS, OPEN_TRI, 6, 2.0, 70)
    drums.note(DRUMS, KICK, 6, 0.3, 60)
    song.write(os.path.join(outdir, "02_LogoMusic.mid"), 11)


def logo_bells(outdir):
    """Four bright bells, one as each letter of the logo lights (0.15 s apart)."""
    song = Song(60)
    glock = song.track("glockenspiel", 0, GLOCK, volume=110, pan=64, reverb=60)
    cel = song.track("celesta", 1, CELESTA, volume=90, pan=64, reverb=60)
    box = song.track("music box", 2, MUSIC_BOX, volume=60, pan=64, reverb=60)
    for k, p in enumerate(("G5", "C6", "E6", "G6")):
        glock.note(0, p, 0.15 * k, 0.45, 96)
        cel.note(1, p, 0.15 * k, 0.45, 80)
        box.note(2, note(p) + 12, 0.15 * k, 0.3, 60)
    song.write(os.path.join(outdir, "06_LogoBells.mid"), 1.5)


def success_fanfare(outdir):
    """"Ta-ta-ta-taaa!": a short bright fanfare for a finished step."""
    song = Song(60)
    tpt = song.track("trumpet", 0, TRUMPET, volume=100, pan=60, reverb=50)
    xylo = song.track("xylophone", 1, XYLO, volume=90, pan=74, reverb=50)
    brass = song.track("brass", 2, BRASS, volume=80, pan=50, reverb=50)
    glock = song.track("glockenspiel", 3, GLOCK, volume=80, pan=80, reverb=60)
    timp = song.track("timpani", 4, TIMPANI, volume=90, pan=64, reverb=40)
    drums = song.track("drums", DRUMS, volume=70, pan=64, reverb=50)
    for k, p in enumerate(("G4", "C5", "E5")):
        tpt.note(0, p, 0.1 * k, 0.085, 88)
        xylo.note(1, note(p) + 12, 0.1 * k, 0.085, 80)
    tpt.note(0, "G5", 0.3, 0.65, 96)
    xylo.note(1, "G6", 0.3, 0.3, 86)
    for p in ("C4", "E4", "G4", "C5"):
        brass.note(2, p, 0.3, 0.65, 72)
    for p in ("C6", "E6", "G6"):
        glock.note(3, p, 0.3, 0.5, 66)
    timp.note(4, "C3", 0.3, 0.5, 90)
    drums.note(DRUMS, SPLASH, 0.3, 0.6, 46)
    song.write(os.path.join(outdir, "SuccessV.mid"), 1.8)


def gate_popup(outdir):
    """A friendly rising "ding-ding" as the grown-ups' gate appears."""
    song = Song(60)
    vib = song.track("vibraphone", 0, VIBES, volume=110, pan=64, reverb=50)
    cel = song.track("celesta", 1, CELESTA, volume=80, pan=64, reverb=50)
    for t, p in ((0.0, "E6"), (0.12, "A6")):
        vib.note(0, p, t, 0.5, 96)
        cel.note(1, p, t, 0.4, 60)
    song.write(os.path.join(outdir, "GatePopUp.mid"), 1.2)


def gate_hide(outdir):
    """A soft falling "uh-uh" when the gate is left after a wrong answer."""
    song = Song(60)
    mar = song.track("marimba", 0, MARIMBA, volume=110, pan=64, reverb=40)
    piz = song.track("pizzicato", 1, PIZZ, volume=70, pan=64, reverb=40)
    for t, p, d in ((0.0, "A4", 0.12), (0.16, "E4", 0.25)):
        mar.note(0, p, t, d, 88)
        piz.note(1, note(p) - 12, t, d, 60)
    song.write(os.path.join(outdir, "GateHide.mid"), 0.9)


ONESHOTS = {
    "02_LogoMusic": logo_music,
    "06_LogoBells": logo_bells,
    "SuccessV": success_fanfare,
    "GatePopUp": gate_popup,
    "GateHide": gate_hide,
}


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    outdir = argv[0]
    os.makedirs(outdir, exist_ok=True)
    rows = []
    for name in LOOPS:
        start, length = write_loop(name, outdir)
        rows.append(f"{name}\tloop\t{start:.9f}\t{length:.9f}")
    for name, fn in ONESHOTS.items():
        fn(outdir)
        rows.append(f"{name}\toneshot\t0\t0")
    with open(os.path.join(outdir, "pieces.tsv"), "w") as f:
        f.write("\n".join(rows) + "\n")
    for r in rows:
        print("  midi", r.replace("\t", " "))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
