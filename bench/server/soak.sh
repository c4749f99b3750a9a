#!/usr/bin/env bash
# A soak: idle connections held while games churn (each game played through leaves its room
# and the next one joins a new room with new connections). No error and no lost relay is the
# goal; the server's gauges are printed before and after, and its memory at the end.
# Usage: bench/server/soak.sh [SECONDS (default 600)] [GAMES (default 500)] [CONNECTIONS (default 2000)]
source "$(dirname "$0")/common.sh"
SECONDS_=${1:-600}
GAMES=${2:-500}
N=${3:-2000}
start_server ours --seat-hold 5
echo "before:" && metrics
load --connections "$N" --games "$GAMES" --duration "$SECONDS_" --rate 10 --threads 4
sleep 6  # the last rooms' seat holds run out
echo "after:" && metrics
echo "server_rss_kib $(awk '/VmRSS/ {print $2}' /proc/$SERVER_PID/status)"
