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
WRAP=(taskset -c "${SERVER_CORES:-0-3}")
REDIS_DIR=$(mktemp -d /tmp/stackmate-bench-redis-XXXXXX)
REDIS_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${WRAP[@]}" redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save "" --appendonly no \
  --dir "$REDIS_DIR" >"$REDIS_DIR/log" 2>&1 &
REDIS_PID=$!
NODE_PIDS=()
cleanup() {
  for pid in "${NODE_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  kill -TERM "$REDIS_PID" 2>/dev/null || true
  wait "$REDIS_PID" 2>/dev/null || true
  rm -rf "$REDIS_DIR"
}
trap 'cleanup; rm -f "$SERVER_LOG"' EXIT
for _ in $(seq 100); do
  redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 && break
  sleep 0.05
done
STACKMATE_REDIS_KEY=$(head -c 32 /dev/urandom | base64)
export STACKMATE_REDIS_KEY
URLS=()
for id in n1 n2; do
  log=$REDIS_DIR/$id.log
  "${WRAP[@]}" "$SERVER_BIN" --host 127.0.0.1 --port 0 --log-level warn \
    --max-connections $((PER * PROCESSES / 2 + 200)) --max-held-seats-per-address 100000 \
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
