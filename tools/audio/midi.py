"""A minimal Standard MIDI File (format 1) writer, plus note-name helpers.

Times are in beats (floats); the file uses TPB ticks per beat. Channel 9 is
the General MIDI drum channel.
"""

import struct

TPB = 480

NOTE_OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58; integers pass through."""
    if isinstance(name, int):
        return name
    letter, rest = name[0].upper(), name[1:]
    n = NOTE_OFFSETS[letter]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + n


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name=""):
        self.events = []  # (tick, order, bytes)
        if name:
            data = name.encode("ascii")
            self._add(0, 0, b"\xff\x03" + _varlen(len(data)) + data)

    def _add(self, tick, order, data):
        self.events.append((int(round(tick)), order, data))

    def program(self, channel, program, at=0.0):
        self._add(at * TPB, 1, bytes([0xC0 | channel, program]))

    def control(self, channel, cc, value, at=0.0):
        self._add(at * TPB, 1, bytes([0xB0 | channel, cc, value]))

    def note(self, channel, pitch, start, length, velocity=80):
        p = note(pitch)
        self._add(start * TPB, 2, bytes([0x90 | channel, p, max(1, min(127, velocity))]))
        # note-offs sort before note-ons at the same tick so repeated notes retrigger
        self._add((start + length) * TPB - 1, 0, bytes([0x80 | channel, p, 0]))

    def tempo(self, bpm, at=0.0):
        us = int(round(60_000_000 / bpm))
        self._add(at * TPB, 1, b"\xff\x51\x03" + us.to_bytes(3, "big"))

    def marker(self, at):
        """An empty text event: keeps the track (and the render) running to `at`."""
        self._add(at * TPB, 3, b"\xff\x01\x00")

    def encode(self):
        body = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _varlen(tick - last) + data
            last = tick
        body += b"\x00\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


class Song:
    def __init__(self, bpm):
        self.bpm = bpm
        self.conductor = Track("tempo")
        self.conductor.tempo(bpm)
        self.tracks = []

    def track(self, name, channel, program=None, volume=100, pan=64, reverb=40, chorus=0):
        t = Track(name)
        if channel != 9 and program is not None:
            t.program(channel, program)
        t.control(channel, 7, volume)
        t.control(channel, 10, pan)
        t.control(channel, 91, reverb)
        t.control(channel, 93, chorus)
        self.tracks.append(t)
        return t

    def seconds(self, beats):
        return beats * 60.0 / self.bpm

    def write(self, path, end_beat):
        self.conductor.marker(end_beat)
        tracks = [self.conductor] + self.tracks
        head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TPB)
        with open(path, "wb") as f:
            f.write(head + b"".join(t.encode() for t in tracks))


def phrase(track, channel, text, start, velocity=80, legato=0.9, transpose=0, accent=None):
    """Write a melody given as 'C5:1 D5:0.5 r:0.5 ...' (note:beats, r = rest);
    a note may carry a velocity as 'E5:1:90'. Returns the beat after the end."""
    t = start
    for tok in text.split():
        parts = tok.split(":")
        dur = float(parts[1])
        if parts[0] != "r":
            vel = int(parts[2]) if len(parts) > 2 else velocity
            if accent and abs((t - start) % 1.0) < 1e-6:
                vel += accent
            track.note(channel, note(parts[0]) + transpose, t, dur * legato, vel)
        t += dur
    return t
