#!/usr/bin/env bash
# Builds the window-opening benchmarks in build/bench (Release, no tests),
# starts a throwaway PostgreSQL cluster and runs bench_cases --windows and
# bench_clientsearch --windows on both engines: the wall times beside the raw
# engines running the opening's statements, the statements, round trips and
# connections of an opening; then each side's instructions an opening under
# callgrind (3 runs). Removes the cluster whatever happened.
#   bench/run-openings-bench.sh [--scale F] [--runs N]     default: --scale 0.01 --runs 20
set -euo pipefail
cd "$(dirname "$0")/.."
scale=0.01 runs=20
while [ $# -gt 0 ]; do
    case $1 in
    --scale) scale=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: bench/run-openings-bench.sh [--scale F] [--runs N]" >&2; exit 2 ;;
    esac
done
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build/bench --target bench_cases bench_clientsearch corvane_generate
pgdir=$(mktemp -d /tmp/corvane-bench-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$pgdir"' EXIT
CORVANE_BENCH_PG=$(scripts/pg-cluster.sh start "$pgdir")
export CORVANE_BENCH_PG
uptime
build/bench/bin/bench_cases --windows --scale "$scale" --runs "$runs"
build/bench/bin/bench_clientsearch --windows --scale "$scale" --runs "$runs"
uptime
for bench in bench_cases bench_clientsearch; do
    echo
    echo "$bench --windows, instructions an opening (callgrind, medians of 3 runs)"
    echo
    bench/callgrind-openings.sh "build/bench/bin/$bench" --windows --scale "$scale" --runs 3
done
