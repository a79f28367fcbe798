#!/bin/bash
# Plays one input script in the headless game and checks its log.
# The script's header says how to start the game and what the log must (not) show:
#   # args: --scene Home --seed 3
#   # expect: Window opened: ForParents
#   # expect-not: Window opened: RateUs
# Usage: run.sh GAME SCRIPT OUTDIR [GAME ARGS...]  (screenshots named in the script land in
# OUTDIR, and so do the log NAME.log and the frame log NAME.frames.txt; the extra arguments go
# after the script's own, e.g. --size 1024x768 for the same run on another screen)
set -u
game=$1 script=$2 out=$3
shift 3
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=$(sed -n 's/^# args: //p' "$script")
# Screenshot names in the script are relative to OUTDIR.
played="$data/script.txt"
sed "s#^screenshot #screenshot $out/#" "$script" > "$played"
log="$out/$(basename "$script" .txt).log"
frames="$out/$(basename "$script" .txt).frames.txt"
# OUTDIR is reused between runs and the game appends to its log: what an earlier run left there
# must not answer for this one.
rm -f "$log" "$frames"
while IFS= read -r shot; do rm -f "$out/$shot"; done < <(sed -n 's/^screenshot //p' "$script")
# shellcheck disable=SC2086
"$game" --headless --data-dir "$data" $args "$@" --script "$played" --log "$log" --frame-log "$frames" 2>/dev/null
status=$?
if [ $status -ne 0 ]; then echo "the game exited with $status"; exit 1; fi
fail=0
while IFS= read -r want; do
  grep -qF -- "$want" "$log" || { echo "missing from the log: $want"; fail=1; }
done < <(sed -n 's/^# expect: //p' "$script")
while IFS= read -r unwanted; do
  ! grep -qF -- "$unwanted" "$log" || { echo "should not be in the log: $unwanted"; fail=1; }
done < <(sed -n 's/^# expect-not: //p' "$script")
while IFS= read -r shot; do
  [ -s "$out/$shot" ] || { echo "no screenshot $shot"; fail=1; }
done < <(sed -n 's/^screenshot //p' "$script")
exit $fail
