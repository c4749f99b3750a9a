# Shared by the server benchmarks: starts a server on a free loopback port, remembers its
# process id, and stops it by that id when the script ends. Sourced, not run.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
SERVER_BIN=$BUILD/src/stackmate-server
CLI=$BUILD/src/stackmate-cli
SERVER_PID=
SERVER_PORT=
SERVER_LOG=$(mktemp /tmp/stackmate-bench-XXXXXX.log)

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
    NODE_PATH=/usr/share/nodejs node "$ROOT/bench/server/node-relay/relay.js" 0 >"$SERVER_LOG" 2>&1 &
  else
    # Relays are measured without a database unless the arguments name one.
    local database=(--database none)
    [[ " $* " == *" --database "* ]] && database=()
    "$SERVER_BIN" --host 127.0.0.1 --port 0 --log-level warn "${database[@]}" "$@" >"$SERVER_LOG" 2>&1 &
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
  local command=("$CLI" load --server "ws://127.0.0.1:$SERVER_PORT" --server-pid "$SERVER_PID" "$@")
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
