#!/usr/bin/env bash
# Plays a match of PLAYER_A against PLAYER_B with stackmate-cli battle, colours alternating game by
# game, spread over several processes, and prints the games and a summary from PLAYER_A's view.
#
#   scripts/master-match.sh CLI PLAYER_A PLAYER_B GAMES FORMAT JOBS [SEED] [extra battle options]
#   scripts/master-match.sh build/src/stackmate-cli master:200 ai3 100 0 6
#
# Game n (from 0) is played with seed SEED + n; PLAYER_A is white in the even games.
set -euo pipefail
cli=$1 a=$2 b=$3 games=$4 format=$5 jobs=$6 seed=${7:-1}
shift $(( $# < 7 ? $# : 7 ))
out=$(mktemp -d)
play() {
    local n=$1 white=$a black=$b
    shift
    if (( n % 2 == 1 )); then white=$b black=$a; fi
    "$cli" battle --white "$white" --black "$black" --format "$format" --seed $((seed + n)) "$@" \
        | awk -v n="$n" -v a_white=$(( n % 2 == 0 )) '/^game /{print n, a_white, $0}'
}
export -f play
export cli a b format seed
seq 0 $((games - 1)) | xargs -P "$jobs" -I{} bash -c 'play {} "$@"' _ "$@" > "$out/games"
sort -n "$out/games"
awk '{
    # fields: n a_white "game" 1 "winner" W "reason" R "plies" P ...
    w = $6; r = $8; aw = $2
    if (w == "draw") { d++; pts += 0.5 }
    else if ((w == "white") == (aw == 1)) { win++; pts += 1 }
    else lost++
    reason[r]++
} END {
    printf "summary %s vs %s games %d wins %d losses %d draws %d points %.1f (%.1f%%)", a, b, NR, win, lost, d, pts, 100 * pts / NR
    for (k in reason) printf " %s %d", k, reason[k]
    printf "\n"
}' a="$a" b="$b" "$out/games"
rm -rf "$out"
