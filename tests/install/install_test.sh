#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives the programs, which start from there and read the
# installed data (not the source tree's): proven by breaking the installed copy.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
unset STACKMATE_DATA_DIR
export XDG_CONFIG_HOME="$prefix/config" XDG_DATA_HOME="$prefix/userdata"

for f in bin/stackmate bin/stackmate-cli bin/stackmate-server share/applications/stackmate.desktop \
         share/icons/hicolor/256x256/apps/stackmate.png share/stackmate/data/Languages/EN.txt; do
  [[ -e "$prefix/$f" ]] || { echo "missing $f"; exit 1; }
done
grep -q '^Exec=stackmate$' "$prefix/share/applications/stackmate.desktop"

"$prefix/bin/stackmate" --screenshot "$prefix/menu.png" --panel main
[[ -s "$prefix/menu.png" ]] || { echo "no screenshot"; exit 1; }

rm "$prefix/share/stackmate/data/patterns/standard.txt"
if "$prefix/bin/stackmate" --screenshot "$prefix/broken.png" 2>"$prefix/errors"; then
  echo "the installed program did not read its installed data"; exit 1
fi
grep -q "$prefix/share/stackmate/data" "$prefix/errors" || { cat "$prefix/errors"; exit 1; }
# The server refuses to start on the broken data rather than listen (bounded, should it listen).
if timeout 10 "$prefix/bin/stackmate-server" --port 0 >/dev/null 2>"$prefix/server-errors"; then
  echo "the installed server did not read its installed data"; exit 1
fi
grep -q "$prefix/share/stackmate/data" "$prefix/server-errors" || { cat "$prefix/server-errors"; exit 1; }
echo "1 passed, 0 failed"
