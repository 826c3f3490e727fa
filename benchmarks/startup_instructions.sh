#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions of a start-up, counted by callgrind: tarnwick and the floor
# program each started under Xvfb as startup.sh starts them, ended 2 s after
# their window was mapped. Unlike times, the counts do not move with the
# load of a shared machine; the largest items of each profile are listed
# to show where the difference lies.
#
# Usage: benchmarks/startup_instructions.sh [BUILD_DIR]   (default: build)
# Environment: KEEP, a folder to keep the two callgrind profiles in.
set -euo pipefail

build=${1:-build}
bin=$(cd "$build/bin" && pwd)
for tool in tarnwick tarnwick-floor tarnwick-map-wait; do
    [[ -x $bin/$tool ]] || { echo "startup_instructions.sh: $bin/$tool is missing" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "startup_instructions.sh: valgrind is missing" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/app" "$work/run"
chmod 700 "$work/run"
cp "$bin/tarnwick" "$work/app/"
[[ -f $bin/Tarnwick.hlp ]] && cp "$bin/Tarnwick.hlp" "$work/app/"
printf '1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n\xa3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n' \
    >"$work/app/twConfig.txt"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
done
[[ -s $work/display ]] || { echo "startup_instructions.sh: Xvfb did not start" >&2; exit 2; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/run

# name title program: the instruction count of the program's own process
# (a child it forks writes a profile of its own, which is left out).
count() {
    local name=$1 title=$2 program=$3
    mkdir -p "$work/$name"
    (cd "$work/app" && "$bin/tarnwick-map-wait" --settle 2000 --timeout 120000 "$title" \
        "$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$work/$name/out.%p" \
        "$program") >/dev/null 2>"$work/$name/log" || { cat "$work/$name/log" >&2; exit 1; }
    local best=0 file
    for file in "$work/$name"/out.*; do
        local total
        total=$(awk '/^(summary|totals):/ { print $2; exit }' "$file")
        if ((total > best)); then
            best=$total
            cp "$file" "$work/$name.out"
        fi
    done
    echo "$best"
}
app=$(count tarnwick Tarnwick "$work/app/tarnwick")
floor=$(count floor TarnwickFloor "$bin/tarnwick-floor")
printf '%-30s %14s %14s %8s\n' "" tarnwick floor ratio
printf '%-30s %14d %14d %8.2f\n' "instructions to window + 2 s" "$app" "$floor" \
    "$(awk -v a="$app" -v b="$floor" 'BEGIN { print a / b }')"

if [[ -n ${KEEP:-} ]]; then
    mkdir -p "$KEEP"
    cp "$work/tarnwick.out" "$work/floor.out" "$KEEP/"
fi
for name in tarnwick floor; do
    echo
    echo "$name: largest inclusive costs"
    callgrind_annotate --inclusive=yes "$work/$name.out" 2>/dev/null |
        sed -n '/file:function/,$p' | sed -n '3,$p' | grep -v '0x0000' | head -n 25 | cut -c1-140
done
