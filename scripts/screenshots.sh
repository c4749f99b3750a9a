#!/usr/bin/env bash
# Screenshots of the game off-screen (no display needed), into FOLDER (default screenshots/):
# the game in a phone-shaped and in two wide windows, each piece set and each board look in a
# wide window during a computer battle, and the appearance screen tall and wide.
#   bash scripts/screenshots.sh [FOLDER] [BUILD_DIR]
# Each run uses preferences of its own in a temporary folder: the player's are left alone.
set -euo pipefail
out="${1:-screenshots}"
build="${2:-build}"
game="$build/src/stackmate"
[ -x "$game" ] || { echo "screenshots.sh: no $game (run make build first)" >&2; exit 1; }
mkdir -p "$out"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"

# The store as a first start lays it out (the defaults), made once by a run of the game.
"$game" --screenshot "$home/first.png" --mode versus >/dev/null
defaults="$home/config/stackmate/preferences"
cp "$defaults" "$home/defaults"

# Runs the game with the default choices, these integer ones ("KEY VALUE" lines) changed.
shoot() {
    local file="$1" choices="$2"
    shift 2
    rm -rf "$home/data"
    cp "$home/defaults" "$defaults"
    while read -r key value; do
        [ -n "$key" ] && sed -i "s/^i $key .*/i $key $value/" "$defaults"
    done <<<"$choices"
    "$game" --screenshot "$out/$file" "$@"
    echo "$out/$file"
}

for size in 540x960 1280x720 1920x1080; do
    shoot "game-$size.png" "" --size "$size" --mode computer
    shoot "battle-$size.png" "" --size "$size" --mode battle --autoplay --frames 900
done
for set in 1 2 3; do
    shoot "pieces-$set-1920x1080.png" "PieceSkin $set" --size 1920x1080 --mode battle \
        --autoplay --frames 900
done
for look in 0 1 2 3 4; do
    shoot "board-$look-1920x1080.png" "TableMaterial $look" --size 1920x1080 --mode battle \
        --autoplay --frames 900
done
shoot "customise-540x960.png" "" --size 540x960 --panel customise
shoot "customise-1920x1080.png" "" --size 1920x1080 --panel customise
