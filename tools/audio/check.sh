#!/usr/bin/env bash
# Checks every sound listed in manifest.tsv: prints its duration, format, peak
# and RMS, and fails (exit 1) if a file is missing, has the wrong channel count
# or rate, runs past its time budget, or peaks above PEAK_LIMIT_DB (default
# -1 dBFS, so anything reaching 0 dBFS fails by a wide margin). Also flags
# .ogg files in the sound folders that the manifest does not list.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
assets=$(cd "$here/../../assets" && pwd)
limit_db=${PEAK_LIMIT_DB:--1.0}
fail=0
count=0
longest_effect=""
longest_secs=0
loudest=""
loudest_db=-999
declare -A listed=()

printf '%-14s %-24s %8s %8s %3s %6s %10s %9s  %s\n' \
    folder name seconds budget ch rate "peak dBFS" "RMS dB" result

while IFS=$'\t' read -r folder name kind budget source level purpose; do
    [[ -z $folder || $folder == \#* ]] && continue
    file="$assets/$folder/$name.ogg"
    listed["$file"]=1
    count=$((count + 1))
    if [[ ! -f $file ]]; then
        printf '%-14s %-24s MISSING\n' "$folder" "$name"
        fail=1
        continue
    fi
    secs=$(sox --i -D "$file")
    ch=$(sox --i -c "$file")
    rate=$(sox --i -r "$file")
    read -r peak_db rms_db < <(sox "$file" -n stat 2>&1 | awk '
        /^Maximum amplitude/ { mx = $3 }
        /^Minimum amplitude/ { mn = $3 }
        /^RMS +amplitude/    { r = $3 }
        END {
            p = (mx > -mn) ? mx : -mn
            printf "%.2f %.1f\n", (p > 0 ? 20 * log(p) / log(10) : -999), (r > 0 ? 20 * log(r) / log(10) : -999)
        }')
    want_ch=1
    [[ $kind == music ]] && want_ch=2
    problems=()
    awk -v a="$secs" -v b="$budget" 'BEGIN { exit !(a > b) }' && problems+=("longer than budget")
    awk -v a="$peak_db" -v b="$limit_db" 'BEGIN { exit !(a > b) }' && problems+=("peak above ${limit_db} dBFS")
    [[ $ch == "$want_ch" ]] || problems+=("expected $want_ch channel(s)")
    [[ $rate == 44100 ]] || problems+=("expected 44100 Hz")
    result=ok
    if ((${#problems[@]})); then
        result="FAIL: $(IFS=,; echo "${problems[*]}")"
        fail=1
    fi
    printf '%-14s %-24s %8.3f %8.1f %3s %6s %10s %9s  %s\n' \
        "$folder" "$name" "$secs" "$budget" "$ch" "$rate" "$peak_db" "$rms_db" "$result"
    if [[ $kind != music ]] && awk -v a="$secs" -v b="$longest_secs" 'BEGIN { exit !(a > b) }'; then
        longest_secs=$secs
        longest_effect=$name
    fi
    if awk -v a="$peak_db" -v b="$loudest_db" 'BEGIN { exit !(a > b) }'; then
        loudest_db=$peak_db
        loudest=$name
    fi
done < "$here/manifest.tsv"

for dir in "$assets/MeboCore/Sound" "$assets/Sound" "$assets/Music"; do
    [[ -d $dir ]] || continue
    while IFS= read -r -d '' file; do
        if [[ -z ${listed["$file"]+x} ]]; then
            echo "NOT IN MANIFEST: ${file#"$assets"/}"
            fail=1
        fi
    done < <(find "$dir" -maxdepth 1 -name '*.ogg' -print0)
done

total=$(find "$assets/MeboCore/Sound" "$assets/Sound" "$assets/Music" -maxdepth 1 -name '*.ogg' \
        -printf '%s\n' 2>/dev/null | awk '{ s += $1 } END { printf "%.2f", s / 1048576 }')
echo
echo "files: $count listed, total size ${total} MiB"
echo "longest effect or voice: $longest_effect (${longest_secs} s)"
echo "highest peak: $loudest (${loudest_db} dBFS; limit ${limit_db} dBFS)"
if ((fail)); then
    echo "CHECK FAILED"
    exit 1
fi
echo "all checks passed"
