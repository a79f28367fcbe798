#!/bin/bash
# run.sh judges a play script by its own run only: a log line left in the output folder by an
# earlier run must not make a script pass that does not log it now.
set -u
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out"
cat > "$work/stale.txt" <<'SCRIPT'
# args: --scene Home --quit-after 1
# expect: Window opened: ForParents
wait 0.5
SCRIPT
printf 'INFO Window opened: ForParents\n' > "$work/out/stale.log"
if bash "$here/run.sh" "$game" "$work/stale.txt" "$work/out" >/dev/null; then
  echo "run.sh passed on a log line of an earlier run"; exit 1
fi
echo "run.sh checks only its own run"
