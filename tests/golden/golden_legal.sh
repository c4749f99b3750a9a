#!/usr/bin/env bash
# One shard of the golden corpus of `stackmate-cli legal`: the positions of one generator seed,
# each listed in both forms of the rules, one hash per output compared with the recorded one:
# a line "NAME COPY LIVE" per position.
#
#   golden_legal.sh CLI GENERATOR SOURCE_DIR SHARD COUNT [--record]
#
# --record rewrites the shard's expectation file instead of comparing with it.
set -euo pipefail
cli=$1 generator=$2 source=$3 shard=$4 count=$5 mode=${6:-}
expected="$source/tests/golden/expected/legal_$shard.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$generator" "$shard" "$count" "$work"

table_file() {  # TABLE FORMAT -> the --patterns argument, empty for the authored table
    case $1 in
    authored) ;;
    edge) echo "$source/tests/data/patterns/edge.txt" ;;
    ai) echo "$source/tests/data/ai/patterns.txt" ;;
    other) if [ "$2" = 2 ]; then echo "$source/data/patterns/standard.txt"; else
        echo "$source/data/patterns/revised.txt"; fi ;;
    esac
}

actual="$work/actual.txt"
while read -r name format side table; do
    patterns=$(table_file "$table" "$format")
    args=(legal "$work/$name.pzl" --format "$format" --side "$side")
    [ -n "$patterns" ] && args+=(--patterns "$patterns")
    line=$name
    for form in copy live; do
        line+=" "$({
            status=0
            STACKMATE_DATA_DIR="$source/data" "$cli" "${args[@]}" --form "$form" 2>/dev/null || status=$?
            echo "exit $status"
        } | sha256sum | cut -c1-12)
    done
    echo "$line"
done <"$work/manifest.txt" >"$actual"

if [ "$mode" = --record ]; then
    cp "$actual" "$expected"
    echo "recorded $(wc -l <"$actual") positions into $expected"
    exit 0
fi
if ! diff -q "$expected" "$actual" >/dev/null; then
    echo "legal outputs differ from the golden corpus (name, hash of the copy form, hash of the live form):"
    diff "$expected" "$actual" | head -40
    echo "reproduce one: $generator $shard $count DIR, then stackmate-cli legal DIR/NAME.pzl ..."
    exit 1
fi
echo "$(wc -l <"$actual") positions with identical legal outputs"
