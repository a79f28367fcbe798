#!/usr/bin/env bash
# Installs the game with `cmake --install` into a temporary prefix, checks its desktop
# integration (the menu entry, the icon theme's pictures and the AppStream metainfo, validated
# with desktop-file-validate and appstreamcli where they are installed), moves the prefix, and
# starts the moved game on a fresh data folder: it must find its assets and reach Home.
# usage: installed_game.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_command=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$*" >&2; exit 1; }
"$cmake_command" --install "$build" --prefix "$tmp/prefix" >/dev/null
test -x "$tmp/prefix/bin/cupcake"
test -f "$tmp/prefix/share/cupcake/assets/Scenes/BuildList.json"

id=com.mebo.cupcakebakery
share="$tmp/prefix/share"
entry="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
test -f "$entry" || fail "no desktop entry at $entry"
test -f "$metainfo" || fail "no metainfo at $metainfo"
grep -qx "Exec=\"$tmp/prefix/bin/cupcake\"" "$entry" || fail "the entry does not start the installed game: $(grep ^Exec "$entry")"
grep -qx "Icon=$id" "$entry" || fail "the entry names another icon: $(grep ^Icon "$entry")"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo names another entry"
test -f "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
for n in 32 48 64 128 256 512; do
  png="$share/icons/hicolor/${n}x${n}/apps/$id.png"
  test -f "$png" || fail "no ${n}x${n} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$size" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $size"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.txt" 2>&1 || { cat "$tmp/appstream.txt" >&2; fail "appstreamcli rejects the metainfo"; }
fi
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
