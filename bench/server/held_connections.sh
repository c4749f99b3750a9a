#!/usr/bin/env bash
# Connections held at once and the server's memory per connection (its resident memory's
# growth over the idle server, divided by the connections held), for SECONDS.
# Usage: bench/server/held_connections.sh [CONNECTIONS (default 10000)] [SOURCES (default 1)] [SECONDS (default 2)]
# Environment: SERVER_CORES (default 0-3) and LOAD_CORES (default 4-7) pin both (taskset);
# SERVER_BIN another build of the server.
source "$(dirname "$0")/common.sh"
N=${1:-10000}
SOURCES=${2:-1}
HOLD=${3:-2}
SERVER_WRAP=(taskset -c "${SERVER_CORES:-0-3}")
LOAD_WRAP=(taskset -c "${LOAD_CORES:-4-7}")
start_server ours --max-connections $((N + 100))
load --connections "$N" --sources "$SOURCES" --games 0 --duration "$HOLD" --threads 2
