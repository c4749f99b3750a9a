#!/usr/bin/env bash
# The archive's figures on SQLite and on PostgreSQL (a cluster of its own in a temporary folder,
# run as the user postgres when this runs as root): rated game ends at 200 a second, the bytes
# of an archived game of 150 turns, and with GAMES archived games (default 1 000 000) a
# player's history page and the leaderboard, from the store and through the server's API.
#   bash bench/server/archive.sh [GAMES]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
GAMES=${1:-1000000}
BENCH=$BUILD/bench/archive_bench
WORK=$(mktemp -d /tmp/stackmate-archive-XXXXXX)
PG_PID=
cleanup() {
  stop_server
  [[ -n "$PG_PID" ]] && kill -INT "$PG_PID" 2>/dev/null && wait "$PG_PID" 2>/dev/null || true
  rm -rf "$WORK" "$SERVER_LOG"
}
trap cleanup EXIT

# measure DATABASE: the store's figures, then the API's through a server on the same database.
measure() {
  local database=$1
  echo "\$ $BENCH --database $database --games $GAMES" >&2
  "$BENCH" --database "$database" --games "$GAMES" --accounts 10000
  start_server ours --database "$database" --api-requests-per-minute 100000000
  echo "\$ $BENCH --http $SERVER_PORT" >&2
  "$BENCH" --http "$SERVER_PORT" --accounts 10000 --queries 2000
  stop_server
}

echo "== SQLite"
measure "sqlite:$WORK/stackmate.db"

PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [[ -z "$PG_BIN" ]]; then
  echo "== PostgreSQL: not installed (scripts/install-deps.sh installs it)"
  exit 0
fi
as_owner=()
if [[ $(id -u) -eq 0 ]]; then
  chown postgres "$WORK"
  as_owner=(runuser -u postgres --)
fi
PG_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${as_owner[@]}" "$PG_BIN/initdb" -D "$WORK/pg" -U stackmate --auth=trust -E UTF8 --locale=C >/dev/null
"${as_owner[@]}" "$PG_BIN/postgres" -D "$WORK/pg" -p "$PG_PORT" -k "$WORK" \
  -c listen_addresses=127.0.0.1 -c shared_buffers=1GB >"$WORK/pg.log" 2>&1 &
PG_PID=$!
for _ in $(seq 100); do
  "$PG_BIN/pg_isready" -q -h 127.0.0.1 -p "$PG_PORT" && break
  sleep 0.1
done
psql -q -h 127.0.0.1 -p "$PG_PORT" -U stackmate -d postgres -c "CREATE DATABASE stackmate"
echo "== PostgreSQL $("$PG_BIN/postgres" --version | awk '{print $3}')"
measure "postgresql://stackmate@127.0.0.1:$PG_PORT/stackmate"
