#!/usr/bin/env bash
# Builds bench_clienttools in build/bench (Release, no tests), starts a throwaway
# PostgreSQL cluster, runs the benchmark on both engines and removes the
# cluster whatever happened.
#   bench/run-clienttools-bench.sh [bench_clienttools arguments]     e.g. --runs 1 --scale 0.1
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build/bench --target bench_clienttools
pgdir=$(mktemp -d /tmp/corvane-bench-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$pgdir"' EXIT
CORVANE_BENCH_PG=$(scripts/pg-cluster.sh start "$pgdir")
export CORVANE_BENCH_PG
build/bench/bin/bench_clienttools "$@"
