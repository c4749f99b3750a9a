#!/usr/bin/env bash
# Writes the opening set of the match scripts (sprt.sh, battle --openings): COUNT openings of each
# rule format (default 200), line n in format n mod 3. Each opening is the generated formations of
# a seed and 2 to 8 random turns from them, kept when a Master search of 20 000 nodes scores the
# position within 60 of even (stackmate-cli openings). The formations come from the seed through
# the formation generator, so a change of the generator calls for a new set: battle then refuses
# an opening turn that is no longer legal.
#
#   scripts/make-openings.sh CLI [COUNT] [OUT]
#   scripts/make-openings.sh build/src/stackmate-cli 200 tests/data/openings.txt
set -euo pipefail
cli=$1 count=${2:-200} out=${3:-tests/data/openings.txt}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pids=()
for format in 0 1 2; do
    "$cli" openings --format "$format" --count "$count" > "$tmp/$format" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
{
    echo "# The opening set of scripts/sprt.sh and stackmate-cli battle --openings, written by"
    echo "# scripts/make-openings.sh: FORMAT SEED | TURN | ... (the seed's generated formations and"
    echo "# the turns played from them, each '1 FX FY TX TY' or '0 TYPE X Y'); $count a format."
    paste -d '\n' "$tmp/0" "$tmp/1" "$tmp/2"
} > "$out"
echo "$(grep -vc '^#' "$out") openings written to $out"
