#!/usr/bin/env bash
# Our server (which referees every turn) and the minimal Node `ws` relay (no referee) under the
# same load, one after the other in one run: relay throughput, p99, and the ratio.
# Usage: bench/server/side_by_side.sh [GAMES (default 200)] [SECONDS (default 10)] [RATE (default 1000)] [IO_THREADS (default 4)]
# The rate is far above what a game needs, so that each game relays as fast as its round trip
# allows; our server's per-connection limit is raised for it (--rate-limit).
source "$(dirname "$0")/common.sh"
GAMES=${1:-200}
SECONDS_=${2:-10}
RATE=${3:-1000}
IO_THREADS=${4:-4}  # our server's --io-threads (the Node relay has one thread)
LOAD_THREADS=${5:-4}  # the load tool's event loops
declare -A per_s p99
for kind in ours node; do
  start_server "$kind" --rate-limit 100000 --seat-hold 5 --io-threads "$IO_THREADS"
  out=$(load --connections 0 --games "$GAMES" --duration "$SECONDS_" --rate "$RATE" --threads "$LOAD_THREADS")
  echo "== $kind" && echo "$out"
  per_s[$kind]=$(sed -n 's/.* per_s \([0-9.]*\) .*/\1/p' <<<"$out")
  p99[$kind]=$(sed -n 's/.* p99_ms \([0-9.]*\) .*/\1/p' <<<"$out")
  stop_server
done
awk -v a="${per_s[ours]}" -v b="${per_s[node]}" -v pa="${p99[ours]}" -v pb="${p99[node]}" \
  'BEGIN { printf "throughput_ratio %.2f (ours %s / node %s relays a second)\np99_ms ours %s node %s\n", a / b, a, b, pa, pb }'
