#!/usr/bin/env bash
# One shard of the golden corpus of `stackmate-cli battle --turns`: seeded games (a section
# "== NAME" per game: its line and every turn), compared with the outputs recorded in
# expected/battle_SHARD.txt.xz. The think_ms fields measure time and are left out.
#
#   golden_battle.sh CLI RUN_MANY SOURCE_DIR SHARD [--record]
#
# The games of a shard are the lines "SHARD NAME ARGUMENTS..." of tests/golden/battles.txt.
# RUN_MANY is the library of run_many.cpp: the CLI starts once for the whole shard.
set -euo pipefail
cli=$1 run_many=$2 source=$3 shard=$4 mode=${5:-}
. "$source/tests/golden/golden_corpus.sh"
recorded="$source/tests/golden/expected/battle_$shard.txt.xz"
games="$source/tests/golden/battles.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -v '^#' "$games" | while read -r game_shard name args; do
    [ "$game_shard" = "$shard" ] || continue
    read -r -a words <<<"$args"
    printf '%s\tbattle\t--turns\t%s\n' "$work/$name" "$(IFS=$'\t' && echo "${words[*]}")" >&3
    printf '%s\t%s\n' "$name" "$work/$name" >&4
done 3>"$work/jobs" 4>"$work/sections"

golden_run "$cli" "$run_many" "$source/data" "$work/jobs"
golden_text "$work/sections" | sed -E 's/ think_ms_avg [0-9.]+ think_ms_max [0-9.]+//' \
    >"$work/actual.txt"

# A differing game's line and the command that plays it again.
describe_game() {  # NAME
    local args
    args=$(awk -v name="$1" '!/^#/ && $2 == name { sub(/^[^ ]+ +[^ ]+ +/, ""); print }' "$games")
    echo "-- game $1 of $games: $args"
    echo "-- reproduce:"
    echo "  STACKMATE_DATA_DIR=$source/data $cli battle --turns $args"
}

golden_check "battle shard $shard" "$recorded" "$work/actual.txt" "$mode" describe_game
