#!/usr/bin/env bash
# Mines puzzles from GAMES games (seeds SEED .. SEED + GAMES - 1) with JOBS processes at once and
# gathers them in OUT: every NAME.txt and one Mined_List.txt. Each process mines its own range
# of seeds into OUT.work/JOB; a puzzle depends only on its game's seed, so the files are the
# same whatever JOBS is. Each process's summary line is kept in OUT.work/JOB/log.txt.
#
#   scripts/mine-puzzles.sh CLI OUT GAMES JOBS SEED [NODES]
#   scripts/mine-puzzles.sh build/src/stackmate-cli data/Puzzles/Mined 900 6 1
set -euo pipefail

if [ $# -lt 5 ]; then
    echo "usage: $0 CLI OUT GAMES JOBS SEED [NODES]" >&2
    exit 2
fi
cli=$1 out=$2 games=$3 jobs=$4 seed=$5 nodes=${6:-20000}
work="$out.work"
rm -rf "$work"
mkdir -p "$work" "$out"

per=$(( (games + jobs - 1) / jobs ))
pids=()
for (( j = 0; j < jobs; j++ )); do
    first=$(( seed + j * per ))
    count=$(( games - j * per < per ? games - j * per : per ))
    [ "$count" -gt 0 ] || break
    mkdir -p "$work/$j"
    ( /usr/bin/time -f "cpu_seconds %U" "$cli" mine --out "$work/$j" --games "$count" \
        --seed "$first" --nodes "$nodes" >"$work/$j/log.txt" 2>"$work/$j/err.txt" ) &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

# The puzzles of every process, one list sorted by name.
find "$work" -name '*.txt' ! -name Mined_List.txt ! -name log.txt ! -name err.txt \
    -exec cp {} "$out/" \;
cat "$work"/*/Mined_List.txt 2>/dev/null | LC_ALL=C sort -u >"$out/Mined_List.txt"
grep -h '^summary' "$work"/*/log.txt || true
grep -h '^cpu_seconds' "$work"/*/err.txt || true
echo "puzzles $(wc -l <"$out/Mined_List.txt")"
exit $status
