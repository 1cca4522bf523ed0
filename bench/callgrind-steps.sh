#!/usr/bin/env bash
# The instructions of each measured step of a benchmark and of the raw
# engines doing the same work, from callgrind: every step timed through
# benchsupport::timedStep writes one dump named "<engine>|<what>|<side>";
# their medians a step, in the benchmark's order. On PostgreSQL the figures
# are the client's instructions only (the server is another process).
#   bench/callgrind-steps.sh BENCH_BINARY [benchmark arguments]
#   e.g. bench/callgrind-steps.sh build/bench/bin/bench_payments --scale 0.01 --runs 3
set -euo pipefail
bench=$1
shift
out=$(mktemp -d /tmp/corvane-callgrind.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$bench" "$@" >"$out/stdout" 2>"$out/stderr" \
    || { cat "$out/stderr" >&2; exit 1; }
for ((i = 1; ; ++i)); do
    [ -f "$out/cg.$i" ] || break
    awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); label = $0 }
         /^(summary|totals):/ && !t { t = $2 }
         END { if (label != "") print label "|" t }' "$out/cg.$i"
done | awk -F'|' '
    function median(list,    n, a, i, j, x) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
        return n ? a[int((n + 1) / 2)] : 0
    }
    { key = $1 "|" $2; if (!(key in seen)) { seen[key] = 1; order[++n] = key }; v[key, $3] = v[key, $3] " " $4 }
    END {
        print "| engine | step | Corvane (instructions) | raw engine | ratio |"
        print "|---|---|---:|---:|---:|"
        for (k = 1; k <= n; ++k) {
            split(order[k], p, "|")
            c = median(v[order[k], "corvane"]); r = median(v[order[k], "raw"])
            # on a server the client does little of the work: no ratio there
            ratio = r > 0 && p[1] != "PostgreSQL" ? sprintf("%.2f", c / r) : "-"
            printf "| %s | %s | %.2f M | %.2f M | %s |\n", p[1], p[2], c / 1e6, r / 1e6, ratio
        }
    }'
