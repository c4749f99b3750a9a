#!/usr/bin/env bash
# One shard of the golden corpus of `stackmate-cli battle --turns`: seeded games, one hash per
# game's output (its line and every turn), compared with the recorded one. The think_ms fields
# measure time and are left out.
#
#   golden_battle.sh CLI SOURCE_DIR SHARD [--record]
#
# The games of a shard are the lines "SHARD NAME ARGUMENTS..." of tests/golden/battles.txt.
set -euo pipefail
cli=$1 source=$2 shard=$3 mode=${4:-}
expected="$source/tests/golden/expected/battle_$shard.txt"
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT

grep -v '^#' "$source/tests/golden/battles.txt" | while read -r game_shard name args; do
    [ "$game_shard" = "$shard" ] || continue
    # shellcheck disable=SC2086 # the arguments are words of the list
    hash=$({
        status=0
        STACKMATE_DATA_DIR="$source/data" "$cli" battle --turns $args 2>/dev/null || status=$?
        echo "exit $status"
    } | sed -E 's/ think_ms_avg [0-9.]+ think_ms_max [0-9.]+//' | sha256sum | cut -c1-12)
    echo "$name $hash"
done >"$actual"

if [ "$mode" = --record ]; then
    cp "$actual" "$expected"
    echo "recorded $(wc -l <"$actual") games into $expected"
    exit 0
fi
if ! diff -q "$expected" "$actual" >/dev/null; then
    echo "battle outputs differ from the golden corpus (name hash):"
    diff "$expected" "$actual"
    echo "reproduce one: stackmate-cli battle --turns with the arguments of its line in battles.txt"
    exit 1
fi
echo "$(wc -l <"$actual") battle outputs identical"
