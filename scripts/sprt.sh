#!/usr/bin/env bash
# A sequential probability ratio test of NEW_CLI's Master against BASE_CLI's: game pairs from an
# opening set, each opening played once with each colour, several pairs at a time. After every
# finished pair the log-likelihood ratio of "NEW is elo1 stronger" against "NEW is elo0 stronger"
# is updated, and the test stops when it leaves the bounds (error rates 5 % each way) or after
# the most games. NEW_CLI's battle referees every game; both sides are played by the engines of
# the two programs (stackmate-cli engine), so BASE may be any older build.
#
#   scripts/sprt.sh BASE_CLI NEW_CLI [--tc MS|--nodes N] [--elo0 E0 --elo1 E1]
#                   [--concurrency C] [--max-games G] [--openings FILE] [--max-plies P]
#                   [--base-threads T] [--new-threads T] [--log FILE]
#   scripts/sprt.sh /tmp/base-cli build/src/stackmate-cli --tc 100 --elo0 0 --elo1 10
#
# Defaults: --tc 100, --elo0 0 --elo1 10, C = (cores - 1) / the larger thread count, --max-games
# 2000, the opening set tests/data/openings.txt, --max-plies 600, one thread a side.
# Progress after each pair goes to standard error; the last line, on standard output, is
#   games N wins W losses L draws D elo E +- M llr X (bounds A B) result H0|H1|none
# (wins and losses are NEW's; elo with its 95 % interval). The LLR is that of the pair scores
# (0, 1/4, 1/2, 3/4, 1: the pentanomial model), with a prior of half a pair on each of the five,
# so that a handful of pairs alone decides nothing.
#
#   scripts/sprt.sh --stats PAIRS [--elo0 E0 --elo1 E1]
# prints that line for a file of finished pairs ("I SCORE SCORE REASON REASON", NEW's scores).
set -euo pipefail
usage() { sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
(( $# >= 2 )) || usage
base=$1 new=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
tc=100 nodes=0 elo0=0 elo1=10 concurrency=0 max_games=2000 max_plies=600
openings=$here/../tests/data/openings.txt base_threads=1 new_threads=1 log=
while (( $# > 0 )); do
    case $1 in
        --tc) tc=$2; nodes=0 ;;
        --nodes) nodes=$2 ;;
        --elo0) elo0=$2 ;;
        --elo1) elo1=$2 ;;
        --concurrency) concurrency=$2 ;;
        --max-games) max_games=$2 ;;
        --openings) openings=$2 ;;
        --max-plies) max_plies=$2 ;;
        --base-threads) base_threads=$2 ;;
        --new-threads) new_threads=$2 ;;
        --log) log=$2 ;;
        *) echo "sprt.sh: unknown option $1" >&2; usage ;;
    esac
    (( $# >= 2 )) || { echo "sprt.sh: $1 needs a value" >&2; exit 2; }
    shift 2
done
# The summary of the first N lines of the results (in the order the pairs ended).
stats() {
    head -n "$1" "$results" | awk -v e0="$elo0" -v e1="$elo1" '
    function elo(s) { s = s < 0.001 ? 0.001 : s > 0.999 ? 0.999 : s; return -400 * log(1 / s - 1) / log(10) }
    function expected(e) { return 1 / (1 + exp(-e * log(10) / 400)) }
    { for (k = 2; k <= 3; k++) { if ($k == 1) w++; else if ($k == 0) l++; else d++ }
      n[($2 + $3) * 2]++; pairs++ }
    END {
        prior = 0.5; total = 0; sum = 0
        for (k = 0; k <= 4; k++) { c[k] = n[k] + prior; total += c[k]; sum += c[k] * k / 4 }
        mean = sum / total; var = 0
        for (k = 0; k <= 4; k++) var += c[k] * (k / 4 - mean) ^ 2
        var /= total
        s0 = expected(e0); s1 = expected(e1)
        llr = pairs > 0 ? pairs * (s1 - s0) * (2 * mean - s0 - s1) / (2 * var) : 0
        games = w + l + d; score = games > 0 ? (w + d / 2) / games : 0.5
        se = pairs > 0 ? sqrt(var / pairs) : 0.5
        margin = (elo(score + 1.96 * se) - elo(score - 1.96 * se)) / 2
        a = log(0.05 / 0.95); b = log(0.95 / 0.05)
        result = llr >= b ? "H1" : llr <= a ? "H0" : "none"
        e = elo(score); if (e > -0.05 && e < 0.05) e = 0  # no "-0.0"
        printf "games %d wins %d losses %d draws %d elo %.1f +- %.1f llr %.2f (bounds %.2f %.2f) result %s\n",
               games, w, l, d, e, margin, llr, a, b, result
    }'
}

if [[ $base == --stats ]]; then
    results=$new
    [[ -r $results ]] || { echo "sprt.sh: cannot read $results" >&2; exit 2; }
    stats "$(wc -l < "$results")"
    exit 0
fi
for cli in "$base" "$new"; do
    [[ -x $cli ]] || { echo "sprt.sh: $cli is not a program" >&2; exit 2; }
done
[[ -r $openings ]] || { echo "sprt.sh: cannot read the opening set $openings" >&2; exit 2; }
if (( concurrency <= 0 )); then
    threads=$(( base_threads > new_threads ? base_threads : new_threads ))
    concurrency=$(( ($(nproc) - 1) / threads ))
    (( concurrency >= 1 )) || concurrency=1
fi
budget=$([[ $nodes -gt 0 ]] && echo "n$nodes" || echo "$tc")
base_player="master:$budget:t$base_threads" new_player="master:$budget:t$new_threads"
pairs=$(( max_games / 2 ))
(( pairs >= 1 )) || pairs=1
work=$(mktemp -d)
results=$work/pairs
: > "$results"

# One pair: the opening I with NEW white, then with NEW black; appends "I NEW-score NEW-score
# reason reason" (or "I error WHY") to the results.
play_pair() {
    local i=$1 first second
    first=$("$new" battle --openings "$openings" --seed "$i" --max-plies "$max_plies" \
        --white "$new_player" --white-engine "$new" --black "$base_player" --black-engine "$base" \
        2> "$work/err-$i-a" | grep '^game ') || true
    second=$("$new" battle --openings "$openings" --seed "$i" --max-plies "$max_plies" \
        --white "$base_player" --white-engine "$base" --black "$new_player" --black-engine "$new" \
        2> "$work/err-$i-b" | grep '^game ') || true
    awk -v i="$i" -v a="$first" -v b="$second" 'BEGIN {
        # a game line: game 1 winner W reason R plies P ...
        na = split(a, f); nb = split(b, g)
        if (na < 6 || nb < 6 || f[6] == "STALLED" || g[6] == "STALLED") { print i, "error"; exit }
        sa = f[4] == "white" ? 1 : f[4] == "black" ? 0 : 0.5
        sb = g[4] == "black" ? 1 : g[4] == "white" ? 0 : 0.5
        print i, sa, sb, f[6], g[6]
    }' >> "$results"
    [[ -z $log ]] || { echo "pair $i new-white: $first"; echo "pair $i new-black: $second"; } >> "$log"
}
export -f play_pair
export new base openings max_plies new_player base_player results work log

echo "sprt: $new_player of $new against $base_player of $base, $concurrency pairs at a time," \
     "elo0 $elo0 elo1 $elo1, at most $max_games games" >&2
seq 0 $((pairs - 1)) | setsid xargs -P "$concurrency" -I{} bash -c 'play_pair {}' &
runner=$!
stop_runner() {
    kill -TERM -- "-$runner" 2> /dev/null || true
    wait "$runner" 2> /dev/null || true
}
trap 'stop_runner; rm -rf "$work"' EXIT
seen=0 line=
while :; do
    count=$(wc -l < "$results")
    while (( seen < count )); do
        seen=$((seen + 1))
        if sed -n "${seen}p" "$results" | grep -q ' error'; then
            i=$(sed -n "${seen}p" "$results" | cut -d' ' -f1)
            echo "sprt.sh: pair $i could not be played:" >&2
            cat "$work/err-$i-a" "$work/err-$i-b" >&2
            exit 1
        fi
        line=$(stats "$seen")
        echo "pair $seen: $line" >&2
        case $line in *"result H0"|*"result H1") break 2 ;; esac
    done
    (( seen < pairs )) || break
    if ! kill -0 "$runner" 2> /dev/null && (( $(wc -l < "$results") == seen )); then break; fi
    sleep 0.5
done
[[ -n $line ]] || line=$(stats 0)
echo "$line"
