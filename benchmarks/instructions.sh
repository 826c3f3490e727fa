#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per operation of the core benchmarks, counted by callgrind:
# unlike times, these do not move with the load of a shared machine.
#
# Usage: benchmarks/instructions.sh [BUILD_DIR] [REGEX]   (default: build, all)
# Environment: N, the runs of each operation (default 10000).
set -euo pipefail

build=${1:-build}
filter=${2:-.}
n=${N:-10000}
bench=$(cd "$build/bin" && pwd)/tarnwick-bench-core
[[ -x $bench ]] || { echo "instructions.sh: $bench is missing; build with -DTARNWICK_BUILD_BENCHMARKS=ON" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-22s %-24s %14s\n' operation case "instructions"
"$bench" --cases | grep -E -- "$filter" | while read -r op case; do
    valgrind --tool=callgrind --toggle-collect='*runRepeated*' \
        --callgrind-out-file="$work/out" "$bench" --instructions "$op" "$case" "$n" \
        >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
    total=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/out")
    printf '%-22s %-24s %14.0f\n' "$op" "$case" "$(awk -v t="$total" -v n="$n" 'BEGIN { print t / n }')"
done

# One row of tarnwick-calc --batch: all of tarnwick::cli::run (settings and
# batch) over ROWS_COUNTED generated trades, divided by their number.
calc=$(dirname "$bench")/tarnwick-calc
rows=${ROWS_COUNTED:-20000}
if [[ -x $calc ]]; then
    here=$(cd "$(dirname "$0")" && pwd)
    "$here/make_trades.sh" "$rows" >"$work/trades.csv"
    printf '1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n\xa3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n' \
        >"$work/twConfig.txt"
    valgrind --tool=callgrind --toggle-collect='tarnwick::cli::run(*' --callgrind-out-file="$work/out" \
        "$calc" --settings "$work/twConfig.txt" --batch "$work/trades.csv" >/dev/null 2>"$work/log" || true
    total=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/out")
    printf '%-22s %-24s %14.0f\n' "batch_row" "mixed_${rows}" "$(awk -v t="$total" -v n="$rows" 'BEGIN { print t / n }')"
fi
