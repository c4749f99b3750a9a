#!/usr/bin/env bash
# Games relaying at once and the relay time from one player to the other (p50/p99/max).
# Usage: bench/server/relay_latency.sh [GAMES (default 2000)] [SECONDS (default 20)] [RATE (default 10)] [IO_THREADS (default 1)]
# Rooms whose players have left keep their seats for --seat-hold seconds; a short hold keeps
# the finished rooms of the run from piling up.
source "$(dirname "$0")/common.sh"
GAMES=${1:-2000}
SECONDS_=${2:-20}
RATE=${3:-10}
IO_THREADS=${4:-1}  # the server's --io-threads
start_server ours --seat-hold 5 --io-threads "$IO_THREADS"
load --connections 0 --games "$GAMES" --duration "$SECONDS_" --rate "$RATE" --threads 4
