#!/usr/bin/env bash
# One node against two nodes sharing their players through Redis, under the same load: on two
# nodes each game's players connect to different nodes, so every relay crosses Redis once.
# Usage: bench/server/two_nodes.sh [GAMES (default 500)] [SECONDS (default 10)] [RATE (default 10)]
#        [RATE_LIMIT (the servers' --rate-limit, default 20; raise it with RATE over 36)]
#        [IDLE (idle connections beside the games, default 0)] [SOURCES (default 1)]
# Environment: SERVER_CORES (default 0-3: the nodes and redis-server) and LOAD_CORES (default
# 4-7: the load tool) pin them (taskset); IO_THREADS the nodes' --io-threads (default 1).
# WARMUP: seconds at the start whose relays are not timed (default 0).
source "$(dirname "$0")/common.sh"
GAMES=${1:-500}
SECONDS_=${2:-10}
RATE=${3:-10}
RATE_LIMIT=${4:-20}
IDLE=${5:-0}
SOURCES=${6:-1}
IO_THREADS=${IO_THREADS:-1}
SERVER_WRAP=(taskset -c "${SERVER_CORES:-0-3}")
LOAD_WRAP=(taskset -c "${LOAD_CORES:-4-7}")
MAX_CONNECTIONS=$((2 * GAMES + IDLE + 200))
ARGS=(--connections "$IDLE" --sources "$SOURCES" --games "$GAMES" --duration "$SECONDS_" --rate "$RATE"
  --warmup "${WARMUP:-0}" --threads 4)

echo "== one node" >&2
start_server ours --seat-hold 5 --rate-limit "$RATE_LIMIT" --io-threads "$IO_THREADS" \
  --max-connections "$MAX_CONNECTIONS"
load "${ARGS[@]}"
stop_server

start_two_nodes --seat-hold 5 --rate-limit "$RATE_LIMIT" --io-threads "$IO_THREADS" \
  --max-connections "$MAX_CONNECTIONS"

echo "== two nodes through Redis" >&2
command=("${LOAD_WRAP[@]}" "$CLI" load "${URLS[@]}" "${ARGS[@]}")
echo "\$ ${command[*]}" >&2
"${command[@]}"
