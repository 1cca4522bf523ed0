#!/usr/bin/env bash
# Builds bench_batch in build/bench (Release, no tests), starts a throwaway
# PostgreSQL cluster with the server's default max_connections (100), runs
# the benchmark on both engines and removes the cluster whatever happened.
#   bench/run-batch-bench.sh [bench_batch arguments]     e.g. --runs 1 --scale 0.1
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build/bench --target bench_batch
pgdir=$(mktemp -d /tmp/corvane-bench-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$pgdir"' EXIT
CORVANE_BENCH_PG=$(scripts/pg-cluster.sh start "$pgdir")
export CORVANE_BENCH_PG
# the test cluster allows 300 connections; a default server allows 100 (and
# sizes its shared lock table by that)
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
echo "max_connections = 100" >>"$pgdir/data/postgresql.conf"
as_owner /usr/lib/postgresql/15/bin/pg_ctl -D "$pgdir/data" -l "$pgdir/server.log" -w -t 60 restart >/dev/null
psql_args=$(echo "$CORVANE_BENCH_PG" | sed -E 's/host=([^ ]+) port=([0-9]+) user=([^ ]+)/-h \1 -p \2 -U \3/')
echo "server: max_connections = $(psql $psql_args -d postgres -qAt -c 'SHOW max_connections'), max_locks_per_transaction = $(psql $psql_args -d postgres -qAt -c 'SHOW max_locks_per_transaction')"
build/bench/bin/bench_batch "$@"
