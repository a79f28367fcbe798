#!/usr/bin/env bash
# Installs the game with `cmake --install` into a temporary prefix, moves the prefix, and
# starts the moved game on a fresh data folder: it must find its assets and reach Home.
# usage: installed_game.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_command=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake_command" --install "$build" --prefix "$tmp/prefix" >/dev/null
test -x "$tmp/prefix/bin/cupcake"
test -f "$tmp/prefix/share/cupcake/assets/Scenes/BuildList.json"
mv "$tmp/prefix" "$tmp/moved"
cd "$tmp"
status=0
"$tmp/moved/bin/cupcake" --headless --quit-after 8 --data-dir "$tmp/data" --log "$tmp/log.txt" 2>/dev/null || status=$?
if [ "$status" -ne 0 ] || ! grep -q "Assets folder: $tmp/moved/share/cupcake/assets$" "$tmp/log.txt" ||
   ! grep -q "Scene loaded: Home" "$tmp/log.txt"; then
  echo "the installed game exited with $status; its log:" >&2
  cat "$tmp/log.txt" >&2
  exit 1
fi
