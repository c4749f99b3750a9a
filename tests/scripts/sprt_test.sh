#!/usr/bin/env bash
# The strength test harness: its statistics on known pair results, and whole runs of real games
# (a program against itself, and against a build that searches one depth) that stop where they
# should and print the summary line.
set -euo pipefail
sprt=$1 cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
summary='^games [0-9]+ wins [0-9]+ losses [0-9]+ draws [0-9]+ elo -?[0-9]+\.[0-9] \+- [0-9]+\.[0-9] llr -?[0-9]+\.[0-9]+ \(bounds -2\.94 2\.94\) result (H0|H1|none)$'
fail() { echo "FAIL: $*"; exit 1; }

# Statistics: 40 pairs each of one result.
check_stats() {
    local scores=$1 expected=$2 line
    seq 40 | awk -v s="$scores" '{ print $1, s, "MATE", "MATE" }' > "$work/pairs"
    line=$(bash "$sprt" --stats "$work/pairs" --elo0 0 --elo1 10)
    [[ $line =~ $summary ]] || fail "not a summary line: $line"
    [[ $line == *"result $expected" ]] || fail "pairs of $scores: $line (expected $expected)"
}
check_stats "1 1" H1
check_stats "0 0" H0
check_stats "1 0.5" H1
check_stats "0.5 0.5" none
check_stats "1 0" none
line=$(bash "$sprt" --stats "$work/pairs")
[[ $line == "games 80 wins 40 losses 40 draws 0 elo 0.0 "* ]] || fail "counts: $line"

# A whole run of the program against itself: every game is played and counted.
line=$(bash "$sprt" "$cli" "$cli" --nodes 2000 --max-games 8 --max-plies 40 --concurrency 4 2> "$work/log")
[[ $line =~ $summary ]] || fail "not a summary line: $line"
[[ $line == "games 8 wins "* ]] || fail "8 games expected: $line"
[[ $(grep -c '^pair [0-9]*: games' "$work/log") == 4 ]] || fail "a progress line a pair expected"

# Against a build that searches one depth whatever it is asked, with a hypothesis far above
# what the games show: the test stops at the lower bound long before its 200 games.
cat > "$work/weak" <<WEAK
#!/bin/sh
sed -u 's/^go .*/go depth 1/' | exec "$cli" "\$@"
WEAK
chmod +x "$work/weak"
line=$(bash "$sprt" "$work/weak" "$cli" --nodes 3000 --max-games 200 --max-plies 100 \
    --elo0 0 --elo1 400 --concurrency 4 2> /dev/null)
[[ $line =~ $summary ]] || fail "not a summary line: $line"
[[ $line == *"result H0" ]] || fail "H0 expected: $line"
games=$(echo "$line" | awk '{ print $2 }')
(( games < 200 )) || fail "the test did not stop at its bound: $line"

# A program that is not there is refused.
if bash "$sprt" "$work/missing" "$cli" > /dev/null 2>&1; then fail "a missing program was taken"; fi
echo "sprt harness: all checks passed"
