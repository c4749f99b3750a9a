#!/usr/bin/env bash
# Filters ctest's output for a terminal of 100 columns: each result line becomes
# "  N/TOTAL Passed  0.05 s  Suite.TestName" (a long name is cut with "..."; a parameterised
# test's "# GetParam() = ..." is left out), the "Start" lines are dropped, and everything else
# (a failing test's output, the summary and the list of failed tests with their full names)
# passes through unchanged.
set -euo pipefail
width=${STACKMATE_TEST_COLUMNS:-100}
awk -v width="$width" '
/^ *Start +[0-9]+: / { next }
match($0, /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /) {
    split($0, parts, " ")
    count = parts[1]
    rest = substr($0, RLENGTH + 1)
    # A parameterised test carries its parameter after the name: "NAME  # GetParam() = 3 ....".
    sub(/ +# GetParam\(\) = .* \.+/, " ...", rest)
    # rest: NAME ...... STATUS [...] TIME sec
    name = rest
    sub(/ \.+.*$/, "", name)
    tail = rest
    sub(/^[^ ]+ \.* */, "", tail)
    gsub(/ +/, " ", tail)
    sub(/ sec$/, " s", tail)
    line = sprintf("%7s %-18s %s", count, tail, name)
    if (length(line) > width) line = substr(line, 1, width - 3) "..."
    print line
    fflush()
    next
}
{ print; fflush() }
'
