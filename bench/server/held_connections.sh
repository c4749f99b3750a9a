#!/usr/bin/env bash
# Connections held at once and the server's memory per connection.
# Usage: bench/server/held_connections.sh [CONNECTIONS (default 10000)]
source "$(dirname "$0")/common.sh"
N=${1:-10000}
start_server ours --max-connections $((N + 100))
load --connections "$N" --games 0 --duration 2 --threads 2
