#!/usr/bin/env bash
# Writes tests/test-seconds.txt, the seconds each test took, from the output
# of a verbose test run; CTest's entries are cut and ordered by it
# (cmake/TestEntries.cmake). A test missing from it counts as 3 s.
#   ./test -V | tee run.log; scripts/test-seconds.sh run.log
set -euo pipefail
cd "$(dirname "$0")/.."
sed -nE 's/^([0-9]+: )?\[ +(OK|FAILED) +\] ([^ ,]+).* \(([0-9]+) ms\)$/\3 \4/p' "$1" |
    awk '{ s = int($2 / 1000 + 0.5); if (s < 1) s = 1; if (!($1 in t) || s > t[$1]) t[$1] = s }
         END { for (n in t) print n, t[n] }' | LC_ALL=C sort >tests/test-seconds.txt
