#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tarnwick-calc's ledger commands on generated ledgers (make_ledger.sh):
# ROWS deals over 200 securities for the times, and MEMORY_ROWS of each
# size for the peak memory. Every run is timed on its own by /usr/bin/time
# (user + system CPU, wall, peak resident memory), the runs of each command
# interleaved with those of a baseline, --batch of the same number of rows
# (make_trades.sh), so that the ratio to it holds when the machine's speed
# moves; medians are shown. --tax-summary is also set against --gains of the
# same file, run by run: the median of the ratios of each pair.
#
# Usage: benchmarks/ledger.sh [BUILD_DIR]   (default: build)
# Environment: ROWS (default 100000), MEMORY_ROWS (default "10000 100000
#              1000000"), RUNS (default 5), KEEP (a folder to keep the files).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rows=${ROWS:-100000}
memory_rows=${MEMORY_ROWS:-10000 100000 1000000}
runs=${RUNS:-5}
calc=$(cd "$build/bin" && pwd)/tarnwick-calc
[[ -x $calc ]] || { echo "ledger.sh: $calc is missing; build first" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "ledger.sh: /usr/bin/time is missing (make bench-deps)" >&2; exit 2; }

if [[ -n ${KEEP:-} ]]; then
    work=$KEEP
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
cd "$work"

# The schedule a first start writes.
printf '1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n\xa3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n' \
    >twConfig.txt
for n in $rows $memory_rows; do
    [[ -f ledger-$n.csv ]] || "$here/make_ledger.sh" "$n" >"ledger-$n.csv"
done
"$here/make_trades.sh" "$rows" >trades.csv
rm -f ledger.sqlite
"$calc" --settings twConfig.txt --ledger ledger.sqlite --import "ledger-$rows.csv" >/dev/null

# timed NAME COMMAND...: one run, its "cpu wall peak" appended to NAME.time.
timed() {
    local name=$1
    shift
    /usr/bin/time -f '%U %S %e %M' -o time.out "$@" >out.csv 2>/dev/null || true
    tail -n 1 time.out | awk '{ print $1 + $2, $3, $4 }' >>"$name.time"
}
median() { # FILE COLUMN
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

names=(batch gains_csv gains_db summary_csv holdings_csv tax_csv tax_db import)
rm -f ./*.time
for ((r = 1; r <= runs; r++)); do
    timed batch "$calc" --settings twConfig.txt --batch trades.csv
    # Each --tax-summary right after the --gains it is set against.
    timed gains_csv "$calc" --settings twConfig.txt --gains "ledger-$rows.csv"
    timed tax_csv "$calc" --settings twConfig.txt --tax-summary "ledger-$rows.csv"
    timed gains_db "$calc" --gains ledger.sqlite
    timed tax_db "$calc" --tax-summary ledger.sqlite
    timed summary_csv "$calc" --settings twConfig.txt --gains-summary "ledger-$rows.csv"
    timed holdings_csv "$calc" --settings twConfig.txt --holdings "ledger-$rows.csv"
    rm -f import.sqlite
    timed import "$calc" --settings twConfig.txt --ledger import.sqlite --import "ledger-$rows.csv"
done

echo "tarnwick-calc, $rows deals over 200 securities, $runs runs each, interleaved (load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-14s %9s %9s %9s %12s\n' command "CPU s" "wall s" "peak kB" "CPU / batch"
base=$(median batch.time 1)
for name in "${names[@]}"; do
    c=$(median "$name.time" 1)
    printf '%-14s %9.3f %9.3f %9.0f %12.2f\n' "$name" "$c" "$(median "$name.time" 2)" \
        "$(median "$name.time" 3)" "$(awk -v a="$c" -v b="$base" 'BEGIN { print a / b }')"
done

# Each run of --tax-summary over the --gains run of the same round on the
# same file, CPU; the median of those ratios.
for kind in csv db; do
    paste -d' ' "tax_$kind.time" "gains_$kind.time" |
        awk '{ print ($1 > 0 && $4 > 0) ? $1 / $4 : 0 }' >"ratio_$kind.time"
    printf -- '--tax-summary / --gains (%s), CPU, median of %d pairs: %.2f\n' "$kind" "$runs" \
        "$(median "ratio_$kind.time" 1)"
done

echo
echo "peak resident memory by rows read (median of $runs)"
printf '%-10s %12s %12s\n' rows "--gains kB" "--import kB"
for n in $memory_rows; do
    rm -f "gains-$n.time" "import-$n.time"
    for ((r = 1; r <= runs; r++)); do
        timed "gains-$n" "$calc" --settings twConfig.txt --gains "ledger-$n.csv"
        rm -f memory.sqlite
        timed "import-$n" "$calc" --settings twConfig.txt --ledger memory.sqlite --import "ledger-$n.csv"
    done
    printf '%-10s %12.0f %12.0f\n' "$n" "$(median "gains-$n.time" 3)" "$(median "import-$n.time" 3)"
done
rm -f memory.sqlite import.sqlite

# Instructions (callgrind), which do not move with the machine's load: all
# of tarnwick::cli::run for each command, and each operation of
# tarnwick-bench-ledger once.
if command -v valgrind >/dev/null; then
    echo
    echo "instructions (callgrind)"
    count() { # NAME COMMAND...
        local name=$1
        shift
        valgrind --tool=callgrind --toggle-collect="$toggle" --callgrind-out-file=cg.out "$@" \
            >/dev/null 2>cg.log || true
        printf '%-28s %16s\n' "$name" "$(awk '/^(summary|totals):/ { print $2; exit }' cg.out)"
    }
    toggle='tarnwick::cli::run(*'
    count "--batch $rows" "$calc" --settings twConfig.txt --batch trades.csv
    count "--gains $rows (CSV)" "$calc" --settings twConfig.txt --gains "ledger-$rows.csv"
    count "--gains $rows (database)" "$calc" --gains ledger.sqlite
    count "--tax-summary $rows (CSV)" "$calc" --settings twConfig.txt --tax-summary "ledger-$rows.csv"
    count "--tax-summary $rows (database)" "$calc" --tax-summary ledger.sqlite
    rm -f import.sqlite
    count "--import $rows" "$calc" --settings twConfig.txt --ledger import.sqlite --import "ledger-$rows.csv"
    rm -f import.sqlite
    bench=$(dirname "$calc")/tarnwick-bench-ledger
    if [[ -x $bench ]]; then
        toggle='*runRepeated*'
        for op in $("$bench" --cases); do
            count "$op" "$bench" --instructions "$op" 1
        done
    fi
fi
