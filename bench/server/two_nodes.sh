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

REDIS_DIR=$(mktemp -d /tmp/stackmate-bench-redis-XXXXXX)
REDIS_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${SERVER_WRAP[@]}" redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save "" --appendonly no --dir "$REDIS_DIR" \
  >"$REDIS_DIR/log" 2>&1 &
REDIS_PID=$!
NODE_PIDS=()
cleanup() {
  for pid in "${NODE_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  kill -TERM "$REDIS_PID" 2>/dev/null || true
  wait "$REDIS_PID" 2>/dev/null || true
  rm -rf "$REDIS_DIR"
}
trap 'stop_server; cleanup; rm -f "$SERVER_LOG"' EXIT
for _ in $(seq 100); do
  redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 && break
  sleep 0.05
done

# The deployment's key the nodes share, made for this run alone.
STACKMATE_REDIS_KEY=$(head -c 32 /dev/urandom | base64)
export STACKMATE_REDIS_KEY
URLS=()
for id in n1 n2; do
  log=$REDIS_DIR/$id.log
  "${SERVER_WRAP[@]}" "$SERVER_BIN" --host 127.0.0.1 --port 0 --log-level warn --seat-hold 5 \
    --rate-limit "$RATE_LIMIT" --io-threads "$IO_THREADS" --max-connections "$MAX_CONNECTIONS" \
    --redis "redis://127.0.0.1:$REDIS_PORT" --node-id "$id" >"$log" 2>&1 &
  NODE_PIDS+=($!)
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on [^ ]*:\([0-9][0-9]*\)$/\1/p' "$log" | head -1)
    [[ -n "$port" ]] && break
    sleep 0.05
  done
  [[ -n "$port" ]] || { echo "node $id did not start:" >&2; cat "$log" >&2; exit 1; }
  URLS+=(--server "ws://127.0.0.1:$port")
done

echo "== two nodes through Redis" >&2
command=("${LOAD_WRAP[@]}" "$CLI" load "${URLS[@]}" "${ARGS[@]}")
echo "\$ ${command[*]}" >&2
"${command[@]}"
