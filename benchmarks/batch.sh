#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tarnwick-calc --batch on generated trades: a file of ROWS varied trades
# (valid ones in every commission band, and invalid ones: missing, negative,
# non-numeric and too-large texts, a few malformed rows) and its first
# SMALL_ROWS rows. Prints wall and CPU time (hyperfine), rows per second and
# the peak resident memory of each size: the memory must not grow with the
# file.
#
# Usage: benchmarks/batch.sh [BUILD_DIR]   (default: build)
# Environment: ROWS (default 1000000), SMALL_ROWS (default 100000),
#              RUNS (default 5), KEEP (a folder to keep the files in),
#              BASELINE (another tarnwick-calc to time on the large file).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rows=${ROWS:-1000000}
small=${SMALL_ROWS:-100000}
runs=${RUNS:-5}
calc=$(cd "$build/bin" && pwd)/tarnwick-calc
[[ -x $calc ]] || { echo "batch.sh: $calc is missing; build first" >&2; exit 2; }
for tool in hyperfine /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "batch.sh: $tool is missing (make bench-deps)" >&2; exit 2; }
done

if [[ -n ${KEEP:-} ]]; then
    work=$KEEP
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

# The schedule a first start writes, so that the figures do not depend on a
# settings file lying next to the program.
printf '1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n\xa3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n' \
    >"$work/twConfig.txt"

"$here/make_trades.sh" "$rows" >"$work/trades-large.csv"
head -n $((small + 1)) "$work/trades-large.csv" >"$work/trades-small.csv"

# One checked run of each size: every trade gives a row, and the exit
# status is 1 (some trades fail, a few rows are malformed), never 2.
for size in small large; do
    set +e
    "$calc" --settings "$work/twConfig.txt" --batch "$work/trades-$size.csv" \
        >"$work/out-$size.csv" 2>"$work/err-$size.txt"
    status=$?
    set -e
    if [[ $status -eq 2 || $status -gt 2 ]]; then
        echo "batch.sh: tarnwick-calc failed on trades-$size.csv (status $status):" >&2
        head -n 5 "$work/err-$size.txt" >&2
        exit 1
    fi
done
in_rows=$(($(wc -l <"$work/trades-large.csv") - 1))
out_rows=$(($(wc -l <"$work/out-large.csv") - 1))
# Standard error also warns of texts read as their leading number.
malformed=$(grep -c 'skipped$' "$work/err-large.txt" || true)

cd "$work"
# What is timed: this build on both sizes and, when BASELINE names another
# tarnwick-calc, that one on the large file, runs interleaved.
names=(small large)
commands=("$calc --settings $work/twConfig.txt --batch $work/trades-small.csv"
    "$calc --settings $work/twConfig.txt --batch $work/trades-large.csv")
if [[ -n ${BASELINE:-} ]]; then
    names+=(baseline)
    commands+=("$BASELINE --settings $work/twConfig.txt --batch $work/trades-large.csv")
fi

# Wall time: hyperfine, median.
args=()
for i in "${!names[@]}"; do
    args+=(-n "${names[$i]}" "${commands[$i]}")
done
hyperfine -N -i --runs "$runs" --warmup 1 --style basic \
    --output "$work/hyperfine-out.csv" --export-csv "$work/timing.csv" "${args[@]}" \
    >"$work/hyperfine.txt" 2>&1 || { cat "$work/hyperfine.txt" >&2; exit 1; }

# CPU time (user + system) and peak resident memory of each run: hyperfine
# gives only the mean CPU time, and on a shared machine one disturbed run
# moves a mean, so every run is timed on its own and the median is taken.
for ((r = 1; r <= runs; r++)); do
    for i in "${!names[@]}"; do
        # shellcheck disable=SC2086 # the command is split into its words
        /usr/bin/time -f '%U %S %M' -o "$work/time.txt" ${commands[$i]} \
            >"$work/hyperfine-out.csv" 2>/dev/null || true
        tail -n 1 "$work/time.txt" | awk '{ print $1 + $2, $3 }' >>"$work/cpu-${names[$i]}.txt"
    done
done

# median FILE COLUMN
median() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
wall() {
    awk -F, -v n="$1" 'NR > 1 && $1 == n { print $4 }' timing.csv
}

echo "tarnwick-calc --batch, $runs runs each (load: $(cut -d' ' -f1-3 /proc/loadavg))"
echo "input: $in_rows trades, $out_rows result rows, $malformed malformed rows reported"
printf '%-10s %9s %9s %9s %9s %12s %12s %9s\n' "" rows "wall s" "CPU s" "min CPU" \
    "rows/s wall" "rows/s CPU" "peak kB"
for name in "${names[@]}"; do
    n=$([[ $name == small ]] && echo "$small" || echo "$rows")
    w=$(wall "$name")
    c=$(median "$work/cpu-$name.txt" 1)
    printf '%-10s %9s %9.3f %9.3f %9.3f %12.0f %12.0f %9.0f\n' "$name" "$n" "$w" "$c" \
        "$(sort -g "$work/cpu-$name.txt" | head -n 1 | cut -d' ' -f1)" \
        "$(awk -v r="$n" -v t="$w" 'BEGIN { print r / t }')" \
        "$(awk -v r="$n" -v t="$c" 'BEGIN { print r / t }')" "$(median "$work/cpu-$name.txt" 2)"
done
echo "peak memory, $rows rows against $small: $(awk -v a="$(median "$work/cpu-large.txt" 2)" \
    -v b="$(median "$work/cpu-small.txt" 2)" 'BEGIN { printf "%.2f", a / b }')x"
