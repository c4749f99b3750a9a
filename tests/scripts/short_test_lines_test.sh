#!/usr/bin/env bash
# Feeds typical ctest lines through make test's filter: every result line must fit 100 columns
# and keep its status, time and test name; the summary and failure output pass unchanged.
set -euo pipefail
filter=$1
dots=$(printf '.%.0s' $(seq 1 200))
input="      Start  12: Suite.Name
 1/272 Test  #12: Suite.Name ${dots}   Passed    0.05 sec
 2/272 Test #113: Tables/AuthoredPatterns.KingSteps/Revised  # GetParam() = true ${dots}   Passed    0.01 sec
 3/272 Test #209: Cases/UnreadableFormation.FallsBack/missing  # GetParam() = missing ${dots}***Failed    0.02 sec
 4/272 Test  #40: Suite.$(printf 'Long%.0s' $(seq 1 40)) ${dots}   Passed    1.50 sec
some failure output  # GetParam() = kept
100% tests passed, 0 tests failed out of 272"
output=$(printf '%s\n' "$input" | bash "$filter")
expected="  1/272 Passed 0.05 s      Suite.Name
  2/272 Passed 0.01 s      Tables/AuthoredPatterns.KingSteps/Revised
  3/272 ***Failed 0.02 s   Cases/UnreadableFormation.FallsBack/missing
  4/272 Passed 1.50 s      Suite.$(printf 'Long%.0s' $(seq 1 16))...
some failure output  # GetParam() = kept
100% tests passed, 0 tests failed out of 272"
if [[ "$output" != "$expected" ]]; then
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$output") || true
    exit 1
fi
while IFS= read -r line; do
    if ((${#line} > 100)); then
        echo "wider than 100 columns: $line"
        exit 1
    fi
done <<<"$output"
