#!/usr/bin/env bash
# Plays GAMES games of PLAYER_A against PLAYER_B with stackmate-cli battle, game n in format
# n % 3 with seed SEED + n and PLAYER_A white in the even games, JOBS at a time. Each finished
# game is appended to OUT at once (so a long match can be read while it runs); the summary from
# PLAYER_A's view, by format, is printed at the end (or any time with --summary OUT).
#
#   scripts/match-all-formats.sh CLI PLAYER_A PLAYER_B GAMES JOBS SEED OUT
#   scripts/match-all-formats.sh build/src/stackmate-cli master:400 master:100 100 6 3000 mm.txt
#   scripts/match-all-formats.sh --summary mm.txt
set -euo pipefail
summary() {
    # fields: n a_white format "game" 1 "winner" W "reason" R "plies" P ...
    awk '{ w = $7; r = $9; aw = $2; f = $3; n[f]++; N++
        if (w == "draw") { d[f]++; p[f] += 0.5; P += 0.5 }
        else if ((w == "white") == (aw == 1)) { win[f]++; p[f] += 1; P += 1 }
        else lost[f]++
        reason[r]++ }
    END { for (f = 0; f < 3; f++)
              printf "format %d: games %d wins %d losses %d draws %d points %.1f (%.1f%%)\n",
                     f, n[f], win[f], lost[f], d[f], p[f], n[f] ? 100 * p[f] / n[f] : 0
          printf "all: games %d points %.1f (%.1f%%)", N, P, N ? 100 * P / N : 0
          for (k in reason) printf " %s %d", k, reason[k]
          printf "\n" }' "$1"
}
if [[ ${1:-} == --summary ]]; then summary "$2"; exit 0; fi
cli=$1 a=$2 b=$3 games=$4 jobs=$5 seed=$6 out=$7
play() {
    local n=$1 white=$a black=$b line
    if (( n % 2 == 1 )); then white=$b black=$a; fi
    line=$("$cli" battle --white "$white" --black "$black" --format $((n % 3)) \
        --seed $((seed + n)) | grep '^game ')
    echo "$n $(( n % 2 == 0 )) $((n % 3)) $line" >> "$out"
}
export -f play
export cli a b seed out
seq 0 $((games - 1)) | xargs -P "$jobs" -I{} bash -c 'play {}'
summary "$out"
