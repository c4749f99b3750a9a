#!/usr/bin/env bash
# Games relaying at a total rate beside idle connections on one node, the server and the load
# tool pinned to cores of their own: relay p50/p99/p999/max, errors, the server's own counts
# and its memory per idle connection.
# Usage: bench/server/scale.sh [GAMES (default 4400)] [IDLE (default 10500)] [RELAYS_PER_S (default 8000)] [SECONDS (default 60)] [SOURCES (default 20)] [IO_THREADS (default 3)]
# Each game moves RELAYS_PER_S / GAMES times a second (each side half of it). Every game
# starts within the first second, which no server sees in a steady state: the relays of the
# first WARMUP seconds (default 10) are counted but not timed. Environment: WARMUP,
# SERVER_CORES (default 0-3), LOAD_CORES (default 4-7), PERF=FILE records the server's
# profile (perf record -g) while the games run.
source "$(dirname "$0")/common.sh"
GAMES=${1:-4400}
IDLE=${2:-10500}
RELAYS=${3:-8000}
SECONDS_=${4:-60}
SOURCES=${5:-20}
IO_THREADS=${6:-3}
SERVER_WRAP=(taskset -c "${SERVER_CORES:-0-3}")
LOAD_WRAP=(taskset -c "${LOAD_CORES:-4-7}")
RATE=$(awk -v r="$RELAYS" -v g="$GAMES" 'BEGIN { printf "%.4f", r / g }')
start_server ours --max-connections $((2 * GAMES + IDLE + 200)) --seat-hold 5 --io-threads "$IO_THREADS"
PERF_PID=
if [[ -n "${PERF:-}" ]]; then
  # The profile starts once the idle connections are held and the games have begun.
  (sleep $((15 + IDLE / 2000)); perf record -g -o "$PERF" -p "$SERVER_PID" -- sleep 20 >/dev/null 2>&1) &
  PERF_PID=$!
fi
load --idle-connections "$IDLE" --sources "$SOURCES" --games "$GAMES" --rate "$RATE" \
  --duration "$SECONDS_" --warmup "${WARMUP:-10}" --threads 4
[[ -n "$PERF_PID" ]] && wait "$PERF_PID"
