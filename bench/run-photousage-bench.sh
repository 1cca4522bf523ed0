#!/usr/bin/env bash
# Builds bench_photousage in build/bench (Release, no tests), starts a
# throwaway PostgreSQL cluster, runs it on both engines (its figures table is
# printed last) and removes the cluster whatever happened.
#   bench/run-photousage-bench.sh [bench_photousage arguments]     e.g. --scale 0.1 --runs 5
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build/bench --target bench_photousage
pgdir=$(mktemp -d /tmp/corvane-bench-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$pgdir"' EXIT
CORVANE_BENCH_PG=$(scripts/pg-cluster.sh start "$pgdir")
export CORVANE_BENCH_PG QT_QPA_PLATFORM=offscreen
build/bench/bin/bench_photousage "$@"
