#!/usr/bin/env bash
# Builds the save benchmarks in build/bench (Release, no tests), starts a
# throwaway PostgreSQL cluster, runs bench_schedules, bench_payments and
# bench_windowsaves (the case and client windows) on both engines (their
# times and, last, the round trips of each window step), then each step's
# instructions under callgrind (bench/callgrind-steps.sh, office scale 0.01,
# 3 runs), and removes the cluster whatever happened.
#   bench/run-saves-bench.sh [benchmark arguments]     e.g. --scale 0.1 --runs 5
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build/bench --target bench_schedules bench_payments bench_windowsaves corvane_generate
pgdir=$(mktemp -d /tmp/corvane-bench-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$pgdir"' EXIT
CORVANE_BENCH_PG=$(scripts/pg-cluster.sh start "$pgdir")
export CORVANE_BENCH_PG
uptime
build/bench/bin/bench_schedules "$@"
build/bench/bin/bench_payments "$@"
build/bench/bin/bench_windowsaves "$@"
uptime
for bench in bench_schedules bench_payments bench_windowsaves; do
    echo
    echo "$bench, instructions a step (callgrind, office scale 0.01, medians of 3 runs)"
    echo
    bench/callgrind-steps.sh "build/bench/bin/$bench" --scale 0.01 --runs 3
done
