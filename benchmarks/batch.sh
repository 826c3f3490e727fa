#!/usr/bin/env bash
# tarnwick-calc --batch on generated trades: a file of ROWS varied trades
# (valid ones in every commission band, and invalid ones: missing, negative,
# non-numeric and too-large texts, a few malformed rows) and its first
# SMALL_ROWS rows. Prints wall and CPU time (hyperfine), rows per second and
# the peak resident memory of each size: the memory must not grow with the
# file.
#
# Usage: benchmarks/batch.sh [BUILD_DIR]   (default: build)
# Environment: ROWS (default 1000000), SMALL_ROWS (default 100000),
#              RUNS (default 5), KEEP (a folder to keep the files in).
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
malformed=$(wc -l <"$work/err-large.txt")

cd "$work"
hyperfine -N -i --runs "$runs" --warmup 1 --style basic \
    --output "$work/hyperfine-out.csv" --export-csv "$work/timing.csv" \
    -n small "$calc --settings $work/twConfig.txt --batch $work/trades-small.csv" \
    -n large "$calc --settings $work/twConfig.txt --batch $work/trades-large.csv" \
    >"$work/hyperfine.txt" 2>&1 || { cat "$work/hyperfine.txt" >&2; exit 1; }

# Peak resident memory, median of three runs each.
peak() {
    for _ in 1 2 3; do
        /usr/bin/time -f '%M' -o "$work/time.txt" \
            "$calc" --settings "$work/twConfig.txt" --batch "$work/trades-$1.csv" >/dev/null 2>&1 || true
        tail -n 1 "$work/time.txt"
    done | sort -n | sed -n 2p
}
peak_small=$(peak small)
peak_large=$(peak large)

# name: median wall time and mean CPU time (user + system), in seconds.
figures() {
    awk -F, -v n="$1" 'NR > 1 && $1 == n { printf "%s %s\n", $4, $5 + $6 }' timing.csv
}
read -r wall_small cpu_small < <(figures small)
read -r wall_large cpu_large < <(figures large)

echo "tarnwick-calc --batch, $runs runs each (load: $(cut -d' ' -f1-3 /proc/loadavg))"
echo "input: $in_rows trades, $out_rows result rows, $malformed malformed rows reported"
printf '%-12s %10s %10s %10s %14s %14s %10s\n' rows "wall s" "CPU s" "" "rows/s wall" "rows/s CPU" "peak kB"
printf '%-12s %10.3f %10.3f %10s %14.0f %14.0f %10s\n' "$small" "$wall_small" "$cpu_small" "" \
    "$(awk -v r="$small" -v t="$wall_small" 'BEGIN { print r / t }')" \
    "$(awk -v r="$small" -v t="$cpu_small" 'BEGIN { print r / t }')" "$peak_small"
printf '%-12s %10.3f %10.3f %10s %14.0f %14.0f %10s\n' "$rows" "$wall_large" "$cpu_large" "" \
    "$(awk -v r="$rows" -v t="$wall_large" 'BEGIN { print r / t }')" \
    "$(awk -v r="$rows" -v t="$cpu_large" 'BEGIN { print r / t }')" "$peak_large"
echo "peak memory, $rows rows against $small: $(awk -v a="$peak_large" -v b="$peak_small" 'BEGIN { printf "%.2f", a / b }')x"
