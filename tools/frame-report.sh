#!/usr/bin/env bash
# Summarises a frame log (--frame-log): the worst frames, the frames over a budget, and the
# worst frame in the second of game time after each scene load and window mark.
# Usage: tools/frame-report.sh FILE [BUDGET_MS=8] [WORST=10] [FROM_SECONDS=0]
# FROM_SECONDS leaves out the frames before that much game time (e.g. the first scene's load).
set -euo pipefail
file=${1:?usage: frame-report.sh FILE [BUDGET_MS] [WORST] [FROM_SECONDS]}
budget=${2:-8} worst=${3:-10} from=${4:-0}
frames=$(awk -v from="$from" '/^frame / { split($3, t, "="); if (t[2] + 0 >= from) print }' "$file")
[ -n "$frames" ] || { echo "no frames in $file"; exit 1; }
echo "== $(wc -l <<<"$frames") frames from t=$from s; the $worst worst by total CPU ms"
awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^total=/) { split($i, kv, "="); print kv[2] "\t" $0 } }' <<<"$frames" |
  sort -rn | head -n "$worst" | cut -f2-
echo "== frames over $budget ms"
awk -v b="$budget" '{ for (i = 1; i <= NF; ++i) if ($i ~ /^total=/) { split($i, kv, "="); if (kv[2] + 0 > b) { print; n++ } } }
                    END { if (!n) print "none" }' <<<"$frames"
echo "== the worst frame within 1 s of game time after each mark"
awk '
  /^mark / && /(scene loaded|window opened|first frame drawn): / {
    split($2, t, "="); text = $0; sub(/^mark t=[^ ]* ms_since_start=[^ ]* /, "", text)
    m++; at[m] = t[2] + 0; what[m] = text; best[m] = -1
  }
  /^frame / {
    split($3, t, "="); for (i = 1; i <= NF; ++i) if ($i ~ /^total=/) { split($i, kv, "="); ms = kv[2] + 0 }
    for (k = 1; k <= m; ++k) if (t[2] + 0 >= at[k] && t[2] + 0 <= at[k] + 1 && ms > best[k]) { best[k] = ms; line[k] = $0 }
  }
  END { for (k = 1; k <= m; ++k) printf "%-36s %s\n", what[k], best[k] < 0 ? "(no frames)" : line[k] }
' "$file"
echo "== start-up"
grep -E '^mark .* (process start|main|first frame drawn.*)$' "$file" || true
