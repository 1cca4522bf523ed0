#!/usr/bin/env bash
# Builds the benchmarks in build/bench (Release, no tests), starts a throwaway
# PostgreSQL cluster, runs bench_layer on both engines (its figures table is
# printed last) and removes the cluster whatever happened.
#   bench/run-layer-bench.sh [bench_layer arguments]     e.g. --quick
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build/bench --target bench_layer corvane_generate
pgdir=$(mktemp -d /tmp/corvane-bench-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$pgdir"' EXIT
CORVANE_BENCH_PG=$(scripts/pg-cluster.sh start "$pgdir")
export CORVANE_BENCH_PG
build/bench/bin/bench_layer "$@"
