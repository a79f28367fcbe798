#!/usr/bin/env bash
# Regenerates every game sound from scratch into assets/ and checks the result.
# Deterministic: the same tools give byte-identical .ogg files on every run.
# Usage: tools/audio/make_all.sh            (set AUDIO_WORK=DIR to keep the raw renders)
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1

here=$(cd "$(dirname "$0")" && pwd)
assets="$here/../../assets"

for tool in python3 sox soxi oggenc fluidsynth espeak-ng; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (see tools/audio/README.md)" >&2; exit 1; }
done
[[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ]] ||
    { echo "missing General MIDI sound font (package fluid-soundfont-gm)" >&2; exit 1; }
sox -h 2>/dev/null | grep -qw vorbis ||
    { echo "sox cannot read Ogg Vorbis (package libsox-fmt-all)" >&2; exit 1; }

rm -f "$assets"/MeboCore/Sound/*.ogg "$assets"/Sound/*.ogg "$assets"/Music/*.ogg
mkdir -p "$assets/MeboCore/Sound" "$assets/Sound" "$assets/Music"

if [[ -n ${AUDIO_WORK:-} ]]; then
    python3 "$here/build.py" --work "$AUDIO_WORK"
else
    python3 "$here/build.py"
fi
"$here/check.sh"
