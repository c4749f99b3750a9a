#!/usr/bin/env bash
# One shard of the golden corpus of `stackmate-cli legal`: the positions of one generator seed,
# each listed in both forms of the rules (a section "== NAME FORM" per output), compared with the
# outputs recorded in expected/legal_SHARD.txt.xz.
#
#   golden_legal.sh CLI GENERATOR RUN_MANY SOURCE_DIR SHARD COUNT [--record]
#
# RUN_MANY is the library of run_many.cpp: the CLI starts once for the whole shard.
# --record rewrites the shard's recorded outputs instead of comparing with them.
set -euo pipefail
cli=$1 generator=$2 run_many=$3 source=$4 shard=$5 count=$6 mode=${7:-}
. "$source/tests/golden/golden_corpus.sh"
recorded="$source/tests/golden/expected/legal_$shard.txt.xz"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$generator" "$shard" "$count" "$work"

# The --patterns file of a manifest's TABLE and FORMAT, empty for the authored table.
patterns_of() {
    case $1 in
    authored) patterns= ;;
    edge) patterns="$source/tests/data/patterns/edge.txt" ;;
    ai) patterns="$source/tests/data/ai/patterns.txt" ;;
    other) if [ "$2" = 2 ]; then patterns="$source/data/patterns/standard.txt"; else
        patterns="$source/data/patterns/revised.txt"; fi ;;
    esac
}

# The CLI's arguments for one position of the manifest, separated by SEPARATOR.
legal_arguments() {  # NAME FORMAT SIDE TABLE SEPARATOR
    local s=$5
    patterns_of "$4" "$2"
    arguments="legal${s}$work/$1.pzl${s}--format${s}$2${s}--side${s}$3"
    [ -z "$patterns" ] || arguments+="${s}--patterns${s}$patterns"
}

while read -r name format side table; do
    legal_arguments "$name" "$format" "$side" "$table" $'\t'
    for form in copy live; do
        printf '%s\t%s\t--form\t%s\n' "$work/$name.$form" "$arguments" "$form" >&3
        printf '%s %s\t%s\n' "$name" "$form" "$work/$name.$form" >&4
    done
done <"$work/manifest.txt" 3>"$work/jobs" 4>"$work/sections"

golden_run "$cli" "$run_many" "$source/data" "$work/jobs"
golden_text "$work/sections" >"$work/actual.txt"

# A differing output's position and the commands that list it again.
describe_position() {  # "NAME FORM"
    local name=${1% *} form=${1#* } format side table
    read -r _ format side table < <(grep "^$name " "$work/manifest.txt")
    echo "-- position $name.pzl (format $format, side $side, table $table):"
    sed 's/^/  /' "$work/$name.pzl"
    legal_arguments "$name" "$format" "$side" "$table" ' '
    echo "-- reproduce:"
    echo "  mkdir -p DIR && $generator $shard $count DIR"
    echo "  STACKMATE_DATA_DIR=$source/data $cli ${arguments/$work/DIR} --form $form"
}

golden_check "legal shard $shard" "$recorded" "$work/actual.txt" "$mode" describe_position
