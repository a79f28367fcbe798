#!/usr/bin/env python3
"""Optional intelligibility check for the spoken lines (not part of the build).

    listen.py

Runs the speech recogniser pocketsphinx (Debian packages pocketsphinx and
pocketsphinx-en-us) over every voice file in the manifest with a grammar
made of all the lines, and reports which line it heard. A character voice
whose processing has smeared the words shows up as a wrong or empty match.
A recogniser trained on adults stumbles over any voice whose formants sit
higher or lower than an adult's, much as a listener does not; so before
listening, each file is shifted back by its character's formant shift (the
"pitch" step of its sox chain), a crude vocal-tract-length normalisation.
What is left to judge is articulation: the espeak settings, the EQ, the
tremolo, the chorus. Read the score as a warning light, not a verdict.
"""

import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
from build import read_manifest
from voices import CHARACTERS, KINDS, MEBO

MODEL = "/usr/share/pocketsphinx/model/en-us"
EXTRA_WORDS = {  # words of our lines that the recogniser's dictionary lacks
    "mmm": "M",
    "velous": "V EH L AH S",
    "mebo": "M IY B OW",
}


def words_of(purpose):
    m = re.search(r'"(.+)"', purpose)
    text = m.group(1).lower().replace("-", " ")
    return re.sub(r"[^a-z' ]", "", text).split()


def formant_shift(name):
    """Cents the character chain moved the voice by (its first pitch step)."""
    chain = MEBO["sox"] if name == "MEBO_Voice_8" else CHARACTERS[KINDS[int(name[-1])]]["sox"]
    return int(chain[chain.index("pitch") + 1]) if "pitch" in chain else 0


def main():
    entries = [e for e in read_manifest() if e.kind == "voice"]
    lines = {e.name: words_of(e.purpose) for e in entries}
    vocab = sorted({w for ws in lines.values() for w in ws})
    with tempfile.TemporaryDirectory() as tmp:
        dict_path = os.path.join(tmp, "lines.dict")
        with open(os.path.join(MODEL, "cmudict-en-us.dict")) as src, open(dict_path, "w") as out:
            known = {}
            for line in src:
                word = line.split(" ", 1)[0]
                if word in vocab and word not in known:
                    known[word] = line
            for w in vocab:
                out.write(known.get(w) or f"{w} {EXTRA_WORDS[w]}\n")
        grammar = os.path.join(tmp, "lines.jsgf")
        with open(grammar, "w") as g:
            alts = " | ".join(" ".join(ws) for ws in sorted(set(map(tuple, lines.values()))))
            g.write(f"#JSGF V1.0;\ngrammar lines;\npublic <line> = {alts};\n")
        right = 0
        for e in entries:
            wav = os.path.join(tmp, "in.wav")
            subprocess.run(["sox", e.out, "-r", "16000", "-b", "16", "-c", "1", wav,
                            "pitch", str(-formant_shift(e.name)), "pad", "0.3", "0.3"], check=True)
            heard = subprocess.run(
                ["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
                 "-dict", dict_path, "-jsgf", grammar, "-logfn", "/dev/null"],
                capture_output=True, text=True).stdout.strip()
            ok = heard.split() == lines[e.name]
            right += ok
            print(f"{'ok  ' if ok else 'MISS'} {e.name:16s} heard: {heard!r:34s} said: {' '.join(lines[e.name])}")
        print(f"\n{right} of {len(entries)} lines recognised as themselves")
    return 0


if __name__ == "__main__":
    sys.exit(main())
