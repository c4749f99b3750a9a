#!/usr/bin/env bash
# Idle cost of the game's window: CPU time over a quiet interval, resident memory, and the time
# from start to the first frame shown.
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS] [-- stackmate options...]
# Needs a display (DISPLAY, e.g. Xvfb). Prints one line per figure.
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
shift $(( $# > 2 ? 2 : $# ))
[[ "${1:-}" == "--" ]] && shift
tmp=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
"$build/src/stackmate" --startup-time "$@" >"$tmp/out" 2>"$tmp/err" &
pid=$!
sleep 3  # start-up and the first frames are not idle
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
echo "idle CPU over ${seconds} s: $(awk -v a="$after" -v b="$before" -v t="$ticks" -v s="$seconds" \
  'BEGIN {printf "%.2f", 100 * (a - b) / t / s}') % of one core"
echo "resident memory: $((rss / 1024)) MB (peak $((hwm / 1024)) MB)"
grep -h "first frame" "$tmp/out" || true
