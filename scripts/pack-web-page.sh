#!/usr/bin/env bash
# Packs the browser build's page: pack-web-page.sh BUILT PAGE ICON SITE
#   BUILT  the folder of stackmate.js, stackmate.wasm, stackmate.data and stackmate.worker.js
#   PAGE   the page's sources (web/: index.html, page.js, page.css, manifest.webmanifest)
#   ICON   the game's icon (PNG)
#   SITE   the folder to serve (made anew)
# Every file but index.html gets its content's hash in its name (stackmate.1f2e3d4c5b6a.wasm),
# so a server may let browsers keep it for good; index.html names them and is always asked
# again. Each file gets a gzip twin (NAME.gz) for browsers that take it.
set -euo pipefail

built=$1 page=$2 icon=$3 site=$4
for file in "$built"/stackmate.{js,wasm,data,worker.js} "$page"/{index.html,page.js,page.css} \
  "$page/manifest.webmanifest" "$icon"; do
  [[ -f $file ]] || { echo "pack-web-page: $file is missing" >&2; exit 1; }
done

staging=$(mktemp -d "${site%/}.XXXXXX")
trap 'rm -rf "$staging"' EXIT

# hashed NAME FILE: copies FILE into the staging folder as NAME with the hash before its
# extension ("stackmate.worker.js" -> "stackmate.worker.<hash>.js"); prints the new name.
hashed() {
  local name=$1 file=$2 hash stem extension
  hash=$(sha256sum "$file" | cut -c1-12)
  stem=${name%.*}
  extension=${name##*.}
  cp "$file" "$staging/$stem.$hash.$extension"
  echo "$stem.$hash.$extension"
}

js=$(hashed stackmate.js "$built/stackmate.js")
wasm=$(hashed stackmate.wasm "$built/stackmate.wasm")
data=$(hashed stackmate.data "$built/stackmate.data")
worker=$(hashed stackmate.worker.js "$built/stackmate.worker.js")
style=$(hashed page.css "$page/page.css")
script=$(hashed page.js "$page/page.js")
icon_file=$(hashed icon.png "$icon")
# The manifest names the icon, so its own hash is taken after the name is in.
sed -e "s|@ICON@|$icon_file|g" "$page/manifest.webmanifest" >"$staging/manifest.in"
manifest=$(hashed manifest.webmanifest "$staging/manifest.in")
rm "$staging/manifest.in"

# The page's table of the built files under their hashed names.
files="{\"stackmate.js\": \"$js\", \"stackmate.wasm\": \"$wasm\", \"stackmate.data\": \"$data\","
files+=" \"stackmate.worker.js\": \"$worker\"}"
sed -e "s|@STYLE@|$style|g" -e "s|@SCRIPT@|$script|g" -e "s|@ICON@|$icon_file|g" \
  -e "s|@MANIFEST@|$manifest|g" -e "s|@FILES@|$files|g" "$page/index.html" >"$staging/index.html"

for file in "$staging"/*; do
  case $file in
    *.png) ;;  # already compressed
    *) gzip -9 -n -k "$file" ;;
  esac
done

rm -rf "$site"
mv "$staging" "$site"
chmod 755 "$site"
trap - EXIT
