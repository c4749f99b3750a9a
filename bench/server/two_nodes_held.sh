#!/usr/bin/env bash
# Idle connections held on two nodes sharing one Redis, opened by several processes of the
# load tool at once (each process has an open-file limit of its own): how many two nodes hold
# where one process cannot open them all, and each node's memory.
# Usage: bench/server/two_nodes_held.sh [CONNECTIONS_PER_PROCESS (default 9000)] [PROCESSES (default 2)] [SECONDS (default 10)] [SOURCES (default 20)]
# Environment: SERVER_CORES (default 0-3: the nodes and redis-server), LOAD_CORES (default 4-7).
source "$(dirname "$0")/common.sh"
PER=${1:-9000}
PROCESSES=${2:-2}
HOLD=${3:-10}
SOURCES=${4:-20}
SERVER_WRAP=(taskset -c "${SERVER_CORES:-0-3}")
start_two_nodes --max-connections $((PER * PROCESSES / 2 + 200)) --max-held-seats-per-address 100000
before=()
for pid in "${NODE_PIDS[@]}"; do before+=("$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")"); done
outs=()
for p in $(seq "$PROCESSES"); do
  out=$REDIS_DIR/load$p.out
  command=(taskset -c "${LOAD_CORES:-4-7}" "$CLI" load "${URLS[@]}" --connections "$PER"
    --sources "$SOURCES" --games 0 --duration "$HOLD" --threads 2)
  echo "\$ ${command[*]}" >&2
  "${command[@]}" >"$out" 2>&1 &
  outs+=("$out")
done
sleep $((HOLD / 2 + 8))  # the connections are open and held
for i in 0 1; do
  pid=${NODE_PIDS[$i]}
  echo "node n$((i + 1)): $(ls "/proc/$pid/fd" | wc -l) descriptors, resident $(awk '/VmRSS/ { print $2 }' "/proc/$pid/status") KiB (idle ${before[$i]} KiB)"
done
wait $(jobs -p | grep -v -e "$REDIS_PID" $(printf -- '-e %s ' "${NODE_PIDS[@]}")) 2>/dev/null || true
for out in "${outs[@]}"; do grep -E '^(connections|errors|connections_per_source_max|server)' "$out"; done
