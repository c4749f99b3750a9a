#!/usr/bin/env bash
# Our server (which referees every turn) and the minimal Node `ws` relay (no referee) under the
# same load, RUNS times each, alternately (ours, Node, ours, Node, ...), so that the machine's
# other work falls on both alike: the median relay throughput and p99 of each, and the ratio
# of the medians. The servers run on SERVER_CORES, the load tool on LOAD_CORES (taskset).
# Usage: bench/server/side_by_side.sh [GAMES (default 200)] [SECONDS (default 10)] [RATE (default 1000)] [IO_THREADS (default 4)] [LOAD_THREADS (default 4)]
# Environment: RUNS (default 3), SERVER_CORES (default 0-3), LOAD_CORES (default 4-7).
# The rate is far above what a game needs, so that each game relays as fast as its round trip
# allows; our server's per-connection limit is raised for it (--rate-limit).
source "$(dirname "$0")/common.sh"
GAMES=${1:-200}
SECONDS_=${2:-10}
RATE=${3:-1000}
IO_THREADS=${4:-4}    # our server's --io-threads (the Node relay has one thread)
LOAD_THREADS=${5:-4}  # the load tool's event loops
RUNS=${RUNS:-3}
SERVER_CORES=${SERVER_CORES:-0-3}
LOAD_CORES=${LOAD_CORES:-4-7}
SERVER_WRAP=(taskset -c "$SERVER_CORES")
LOAD_WRAP=(taskset -c "$LOAD_CORES")
declare -A per_s p99
for run in $(seq "$RUNS"); do
  for kind in ours node; do
    start_server "$kind" --rate-limit 100000 --seat-hold 5 --io-threads "$IO_THREADS"
    out=$(load --connections 0 --games "$GAMES" --duration "$SECONDS_" --rate "$RATE" --threads "$LOAD_THREADS")
    echo "== $kind, run $run" && echo "$out"
    per_s[$kind]+="$(sed -n 's/.* per_s \([0-9.]*\) .*/\1/p' <<<"$out") "
    p99[$kind]+="$(sed -n 's/.* p99_ms \([0-9.]*\) .*/\1/p' <<<"$out") "
    stop_server
  done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ours=$(median "${per_s[ours]}") node=$(median "${per_s[node]}")
awk -v a="$ours" -v b="$node" -v pa="$(median "${p99[ours]}")" -v pb="$(median "${p99[node]}")" \
  -v runs="$RUNS" -v ra="${per_s[ours]}" -v rb="${per_s[node]}" \
  'BEGIN { printf "relays a second, each run: ours %s| node %s\nmedians of %d runs: ours %s relays/s p99_ms %s, node %s relays/s p99_ms %s\nthroughput_ratio %.2f\n", ra, rb, runs, a, pa, b, pb, a / b }'
