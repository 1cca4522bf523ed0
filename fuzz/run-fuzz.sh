#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) into build/fuzz and runs them.
#   fuzz/run-fuzz.sh                 each target for 60 s
#   fuzz/run-fuzz.sh -t SECONDS      each target for SECONDS
#   fuzz/run-fuzz.sh -n RUNS         each target for RUNS executions
#   fuzz/run-fuzz.sh --corpus-once   each target over its seed corpus once (CI)
#   fuzz/run-fuzz.sh --build-only    builds the targets and runs nothing
#   fuzz/run-fuzz.sh -j JOBS TARGET  one target (sql_rewrite, selection_formula,
#                                    report_definition, rich_text, csv_reader,
#                                    merge_template)
#                                    in JOBS processes
# New inputs go to build/fuzz/corpus/<target>; a crash or hang is written to
# build/fuzz/findings/<target>/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60 runs="" once=0 build_only=0 jobs=1 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds=$2; shift 2 ;;
    -n) runs=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    --corpus-once) once=1; shift ;;
    --build-only) build_only=1; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(sql_rewrite selection_formula report_definition rich_text csv_reader merge_template)

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "${targets[@]/#/fuzz_}"
[ $build_only = 1 ] && exit 0

# Freed memory is kept for reuse instead of being handed back to the system
# every few seconds: handing it back (madvise and the TLB flush on every core)
# took a fifth of the time of a long run. The checks are the same.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_release_to_os_interval_ms=-1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
status=0
for t in "${targets[@]}"; do
  bin=$PWD/build/fuzz/fuzz/fuzz_$t
  seeds=$PWD/fuzz/corpus/$t
  if [ $once = 1 ]; then
    # every seed once: a seed that crashes fails the run
    "$bin" -runs=0 "$seeds" || status=1
    continue
  fi
  work=$PWD/build/fuzz/corpus/$t findings=$PWD/build/fuzz/findings/$t
  mkdir -p "$work" "$findings"
  limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  args=(-timeout=10 -rss_limit_mb=4096 -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/"
        "${limit[@]}" "$work" "$seeds")
  if [ "$jobs" -gt 1 ]; then
    # each job writes its log to fuzz-<n>.log in the findings folder
    (cd "$findings" && "$bin" -jobs="$jobs" -workers="$jobs" "${args[@]}") || status=1
  else
    # alone on its corpus: no need to look for other processes' inputs every second
    "$bin" -reload=0 "${args[@]}" || status=1
  fi
done
exit $status
