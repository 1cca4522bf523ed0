#!/usr/bin/env bash
# The instructions of each window opening and of the raw engines running its
# statements, from callgrind: one dump after each measured opening and after
# each raw run, their medians a kind of opening (in the benchmark's order).
#   bench/callgrind-openings.sh BENCH_BINARY --runs N [benchmark arguments]
#   e.g. bench/callgrind-openings.sh build/bench/bin/bench_cases --windows --scale 0.01 --runs 3
set -euo pipefail
bench=$1
shift
runs=$(printf '%s\n' "$@" | awk 'prev == "--runs" { print; exit } { prev = $0 }')
[ -n "$runs" ] || { echo "give --runs N" >&2; exit 2; }
out=$(mktemp -d /tmp/corvane-callgrind.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
    --toggle-collect='*openWindowOnce*' --toggle-collect='*runStatementsOnce*' \
    --dump-after='benchsupport::(anonymous namespace)::openWindowOnce*' \
    --dump-after='benchsupport::(anonymous namespace)::runStatementsOnce*' \
    "$bench" "$@" >"$out/stdout" 2>"$out/stderr" || { cat "$out/stderr" >&2; exit 1; }
# the kinds of opening as the benchmark's table lists them
mapfile -t kinds < <(awk -F'|' '/^\| (SQLite|PostgreSQL) \|/ { gsub(/^ +| +$/, "", $2); gsub(/^ +| +$/, "", $3); print $2 ", " $3 }' "$out/stdout")
# dumps alternate: an opening, then its raw run
mapfile -t counts < <(for ((i = 1; ; ++i)); do
    [ -f "$out/cg.$i" ] || break
    awk '/^(summary|totals):/ && !f { print $2; f = 1 }' "$out/cg.$i"
done)
# of an opening, the making of its widgets
mapfile -t widgets < <(for ((i = 1; ; i += 2)); do
    [ -f "$out/cg.$i" ] || break
    callgrind_annotate --inclusive=yes "$out/cg.$i" 2>/dev/null | awk '/makeWindowWidgets/ && !f { gsub(",", "", $1); print $1; f = 1 } END { if (!f) print 0 }'
done)
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v w="$1" -v x="$2" 'BEGIN { printf "%.2f", w / x }'; }
echo "| engine, opening | instructions an opening | of which making the widgets | the rest | raw engine | ratio | ratio without the widgets |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for k in "${!kinds[@]}"; do
    window=() raw=() made=() rest=()
    for ((r = 0; r < runs; ++r)); do
        i=$(((k * runs + r) * 2))
        window+=("${counts[$i]}") raw+=("${counts[$((i + 1))]}") made+=("${widgets[$((i / 2))]}")
        rest+=($((counts[i] - widgets[i / 2])))
    done
    w=$(median "${window[@]}") x=$(median "${raw[@]}") m=$(median "${made[@]}") o=$(median "${rest[@]}")
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "${kinds[$k]}" "$w" "$m" "$o" "$x" "$(ratio "$w" "$x")" "$(ratio "$o" "$x")"
done
