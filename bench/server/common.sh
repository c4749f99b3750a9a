# Shared by the server benchmarks: starts a server on a free loopback port, remembers its
# process id, and stops it by that id when the script ends. Sourced, not run.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
SERVER_BIN=${SERVER_BIN:-$BUILD/src/stackmate-server}  # another build of the server, to compare
CLI=$BUILD/src/stackmate-cli
SERVER_PID=
SERVER_PORT=
SERVER_LOG=$(mktemp /tmp/stackmate-bench-XXXXXX.log)
# Commands put before the server's and the load tool's (a script sets them, e.g. to taskset).
SERVER_WRAP=(${SERVER_WRAP[@]+"${SERVER_WRAP[@]}"})
LOAD_WRAP=(${LOAD_WRAP[@]+"${LOAD_WRAP[@]}"})

stop_server() {
  if [[ -n "$SERVER_PID" ]]; then
    kill -TERM "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
    SERVER_PID=
  fi
}
trap 'stop_server; rm -f "$SERVER_LOG"' EXIT

# start_server ours|node [server arguments...]: waits for the "listening on HOST:PORT" line.
start_server() {
  local kind=$1
  shift
  : >"$SERVER_LOG"
  if [[ $kind == node ]]; then
    NODE_PATH=/usr/share/nodejs ${SERVER_WRAP[@]+"${SERVER_WRAP[@]}"} node "$ROOT/bench/server/node-relay/relay.js" 0 >"$SERVER_LOG" 2>&1 &
  else
    # Relays are measured without a database unless the arguments name one.
    local database=(--database none)
    [[ " $* " == *" --database "* ]] && database=()
    ${SERVER_WRAP[@]+"${SERVER_WRAP[@]}"} "$SERVER_BIN" --host 127.0.0.1 --port 0 --log-level warn "${database[@]}" "$@" >"$SERVER_LOG" 2>&1 &
  fi
  SERVER_PID=$!
  for _ in $(seq 100); do
    SERVER_PORT=$(sed -n 's/.*listening on [^ ]*:\([0-9][0-9]*\)$/\1/p' "$SERVER_LOG" | head -1)
    [[ -n "$SERVER_PORT" ]] && return 0
    sleep 0.05
  done
  echo "the $kind server did not start:" >&2
  cat "$SERVER_LOG" >&2
  exit 1
}

# load [load arguments...]: stackmate-cli load against the running server, echoing the command.
load() {
  local command=(${LOAD_WRAP[@]+"${LOAD_WRAP[@]}"} "$CLI" load --server "ws://127.0.0.1:$SERVER_PORT" --server-pid "$SERVER_PID" "$@")
  echo "\$ ${command[*]}" >&2
  "${command[@]}"
}

# The server's counters and gauges, without the comment lines.
metrics() {
  exec 3<>"/dev/tcp/127.0.0.1/$SERVER_PORT"
  printf 'GET /metrics HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
  grep '^stackmate_' <&3 || true
  exec 3>&-
}

# start_two_nodes [node arguments...]: a redis-server and two nodes (n1, n2) sharing it with a
# key made for this run, all under SERVER_WRAP; fills REDIS_DIR (their logs), NODE_PIDS and URLS
# (the load tool's --server pairs). They stop when the script ends.
REDIS_DIR=
REDIS_PID=
NODE_PIDS=()
URLS=()
stop_two_nodes() {
  for pid in ${NODE_PIDS[@]+"${NODE_PIDS[@]}"}; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [[ -n "$REDIS_PID" ]]; then
    kill -TERM "$REDIS_PID" 2>/dev/null || true
    wait "$REDIS_PID" 2>/dev/null || true
  fi
  [[ -n "$REDIS_DIR" ]] && rm -rf "$REDIS_DIR"
  return 0
}
start_two_nodes() {
  trap 'stop_server; stop_two_nodes; rm -f "$SERVER_LOG"' EXIT
  REDIS_DIR=$(mktemp -d /tmp/stackmate-bench-redis-XXXXXX)
  local redis_port
  redis_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  ${SERVER_WRAP[@]+"${SERVER_WRAP[@]}"} redis-server --port "$redis_port" --bind 127.0.0.1 \
    --save "" --appendonly no --dir "$REDIS_DIR" >"$REDIS_DIR/log" 2>&1 &
  REDIS_PID=$!
  for _ in $(seq 100); do
    redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
    sleep 0.05
  done
  # The deployment's key the nodes share, made for this run alone.
  STACKMATE_REDIS_KEY=$(head -c 32 /dev/urandom | base64)
  export STACKMATE_REDIS_KEY
  local id log port
  for id in n1 n2; do
    log=$REDIS_DIR/$id.log
    ${SERVER_WRAP[@]+"${SERVER_WRAP[@]}"} "$SERVER_BIN" --host 127.0.0.1 --port 0 --log-level warn \
      "$@" --redis "redis://127.0.0.1:$redis_port" --node-id "$id" >"$log" 2>&1 &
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
}
