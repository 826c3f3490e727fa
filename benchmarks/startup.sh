#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of tarnwick against the toolkit's floor (tarnwick-floor, one
# fixed window of the same size with a label and a menu bar), side by side
# under one Xvfb: time from launch until the main window is mapped, and the
# process's peak resident memory (VmHWM) once the window has been painted.
# Runs alternate between the two programs; medians and ratios are printed.
#
# Usage: benchmarks/startup.sh [BUILD_DIR]   (default: build)
# Environment: RUNS (default 15), SETTLE_MS (default 500).
set -euo pipefail

build=${1:-build}
runs=${RUNS:-15}
settle=${SETTLE_MS:-500}
bin=$(cd "$build/bin" && pwd)
for tool in tarnwick tarnwick-floor tarnwick-map-wait; do
    if [[ ! -x $bin/$tool ]]; then
        echo "startup.sh: $bin/$tool is missing; configure with -DTARNWICK_BUILD_BENCHMARKS=ON and build" >&2
        exit 2
    fi
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (make bench-deps)" >&2; exit 2; }
done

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

# The program reads twConfig.txt from its own folder: give it a folder of
# its own holding the settings a first start writes, so that it starts as a
# returning user's copy does (settings read, Calculate tab shown).
mkdir -p "$work/app" "$work/run"
chmod 700 "$work/run"
cp "$bin/tarnwick" "$work/app/"
[[ -f $bin/Tarnwick.hlp ]] && cp "$bin/Tarnwick.hlp" "$work/app/"
printf '1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n\xa3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n' \
    >"$work/settings.txt"
cp "$work/settings.txt" "$work/app/twConfig.txt"

# A display of our own; Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
done
[[ -s $work/display ]] || { echo "startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/run

# name title program...
measure() {
    local title=$1
    shift
    "$bin/tarnwick-map-wait" --settle "$settle" "$title" "$@" 2>>"$work/programs.log"
}

# One start of each, not counted: fills the page cache, and checks with
# xdotool that the awaited title is the visible window of each program.
check() {
    local title=$1
    shift
    (cd "$work/app" && exec "$@") 2>>"$work/programs.log" &
    local pid=$!
    if ! timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null; then
        echo "startup.sh: no visible window \"$title\" from $1" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
check Tarnwick "$work/app/tarnwick"
check TarnwickFloor "$bin/tarnwick-floor"

: >"$work/tarnwick.txt"
: >"$work/floor.txt"
for ((i = 1; i <= runs; i++)); do
    cp "$work/settings.txt" "$work/app/twConfig.txt"
    (cd "$work/app" && measure Tarnwick "$work/app/tarnwick") >>"$work/tarnwick.txt"
    measure TarnwickFloor "$bin/tarnwick-floor" >>"$work/floor.txt"
done

# median FILE COLUMN
median() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
range() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" 'NR == 1 { lo = $c } { hi = $c } END { print lo "-" hi }'
}

t_app=$(median "$work/tarnwick.txt" 1)
t_floor=$(median "$work/floor.txt" 1)
m_app=$(median "$work/tarnwick.txt" 2)
m_floor=$(median "$work/floor.txt" 2)
echo "Start-up under Xvfb, $runs runs each, alternating (load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-34s %12s %12s %8s %8s\n' "" tarnwick floor ratio target
printf '%-34s %12.1f %12.1f %8.2f %8s\n' "launch to mapped window, ms" "$t_app" "$t_floor" \
    "$(awk -v a="$t_app" -v b="$t_floor" 'BEGIN { print a / b }')" "1.25"
printf '%-34s %12.0f %12.0f %8.2f %8s\n' "peak resident memory (VmHWM), kB" "$m_app" "$m_floor" \
    "$(awk -v a="$m_app" -v b="$m_floor" 'BEGIN { print a / b }')" "1.15"
# Each tarnwick run with the floor run right after it: the ratio of each
# pair is less moved by load that comes and goes than the medians are.
paste -d' ' "$work/tarnwick.txt" "$work/floor.txt" |
    awk '{ print $1 / $3, $2 / $4 }' >"$work/pairs.txt"
printf '%-34s %12s %12s %8.2f\n' "median ratio of paired runs, time" "" "" "$(median "$work/pairs.txt" 1)"
printf '%-34s %12s %12s %8.2f\n' "median ratio of paired runs, peak" "" "" "$(median "$work/pairs.txt" 2)"
printf '%-34s %12s %12s\n' "range of times, ms" "$(range "$work/tarnwick.txt" 1)" "$(range "$work/floor.txt" 1)"
printf '%-34s %12s %12s\n' "range of peaks, kB" "$(range "$work/tarnwick.txt" 2)" "$(range "$work/floor.txt" 2)"
