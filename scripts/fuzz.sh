#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time:
#   scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]
# Target fuzz_NAME starts from its seed corpus tests/fuzz/corpus/NAME (read only) and keeps the
# inputs it finds in BUILD_DIR/corpus/NAME; a crash, a leak, a sanitizer report or a timeout is
# written to BUILD_DIR/findings/ and makes the script fail. JOBS targets run at once (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]}
seconds=${2:?usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]}
jobs=${3:-1}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: SECONDS must be a whole number of seconds above 0, not '$seconds'" >&2
  exit 2
fi
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: JOBS must be a whole number above 0, not '$jobs'" >&2
  exit 2
fi

targets=()
for binary in "$build"/tests/fuzz/fuzz_*; do
  [[ -x "$binary" && -f "$binary" ]] && targets+=("$binary")
done
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz: no fuzz targets in $build/tests/fuzz (run make fuzz)" >&2
  exit 2
fi

mkdir -p "$build/findings" "$build/logs"

# One target: its log, then one summary line.
run_one() {
  local binary=$1 build=$2 seconds=$3
  local name=${binary##*/fuzz_}
  local seeds="tests/fuzz/corpus/$name" work="$build/corpus/$name" log="$build/logs/$name.log"
  mkdir -p "$work"
  [[ -d "$seeds" ]] || seeds=""
  local status=0
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
    "$work" ${seeds:+"$seeds"} >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [[ $status -eq 0 ]]; then
    echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no finding"
  else
    echo "fuzz $name: FINDING after ${runs:-?} executions (exit $status); see $log"
    grep -m 12 -E 'ERROR: |runtime error|SUMMARY|Test unit written' "$log" | sed 's/^/    /'
    return 1
  fi
}
export -f run_one

failed=0
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3"' _ {} "$build" "$seconds" || failed=1
if [[ $failed -ne 0 ]]; then
  echo "fuzz: a target found a fault; the inputs are in $build/findings/" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran for ${seconds} s each without a finding"
