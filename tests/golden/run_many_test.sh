#!/usr/bin/env bash
# The runner of the golden shards (run_many.cpp) preloaded into /bin/sh: each job's output and
# its status as a shell gives it, an environment without the runner, standard input and error
# kept away from the runs, and a failure when a job cannot be made.
#
#   run_many_test.sh LIBRARY
set -euo pipefail
. "$(dirname "$0")/golden_corpus.sh"
preload=$(golden_preload "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # WHAT EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf '%s:\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}
run_jobs() {  # JOBS -> the runner's status; its standard error in $work/error
    local status=0
    RUN_MANY_JOBS=$1 LD_PRELOAD=$preload /bin/sh -c 'echo the runner did not run' \
        >"$work/stdout" 2>"$work/error" || status=$?
    echo "$status"
}

# Each case: a job of the shell's COMMAND and the output file it must leave.
declare -A expected_output
job() {  # NAME COMMAND EXPECTED
    printf '%s\t-c\t%s\n' "$work/$1" "$2" >>"$work/jobs"
    expected_output[$1]=$3
}
job exits 'echo one; exit 3' $'one\nexit 3'
job signal 'kill -KILL $$' 'exit 137'
job environment 'echo ${LD_PRELOAD-none} ${RUN_MANY_JOBS-none}' $'none none\nexit 0'
job streams 'read line || echo no input; echo hidden >&2' $'no input\nexit 0'
expect "the runner's status" 0 "$(run_jobs "$work/jobs")"
expect "the runner's own output" "" "$(cat "$work/stdout")"
for name in "${!expected_output[@]}"; do
    expect "job $name" "${expected_output[$name]}" "$(cat "$work/$name" 2>/dev/null)"
done

printf '%s\t-c\texit 0\n' "$work/missing/out" >"$work/unwritable"
expect "a job whose output cannot be written" 1 "$(run_jobs "$work/unwritable")"
expect "its message names the file" yes \
    "$(grep -q "cannot write $work/missing/out" "$work/error" && echo yes || cat "$work/error")"
: >"$work/empty"
expect "an empty job list" 1 "$(run_jobs "$work/empty")"
expect "a missing job list" 1 "$(run_jobs "$work/none")"

((failures == 0)) && echo "every run_many case holds"
((failures == 0))
