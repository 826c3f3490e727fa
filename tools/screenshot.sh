#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a picture of the main window: starts the program under a virtual X
# server in a scratch copy of its folder, waits for the window, saves a PNG
# of it and ends the program.
#
#   tools/screenshot.sh [output.png] [build folder]
#
# With SETTINGS=path/to/twConfig.txt the copy starts with that settings file
# (and opens on the Calculate tab); without, it is a first start. With
# KEYS="alt+c" the keys are typed into the window before the picture.
# Needs xvfb, xdotool and imagemagick (apt-get install xvfb xdotool imagemagick).
set -euo pipefail

# Second stage, inside the virtual display: start, wait, take the picture, end.
if [[ ${1:-} == --inside ]]; then
    scratch=$2 out=$3 status=0
    cd "$scratch"
    # The pointer stays off the window, so that no hint shows at start.
    xdotool mousemove 0 0 || true
    QT_QPA_PLATFORM=xcb ./tarnwick &
    pid=$!
    if id=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tarnwick$' | head -n 1) \
        && [[ -n $id ]]; then
        # Let the first paint finish.
        sleep 1
        if [[ -n ${KEYS:-} ]]; then
            # shellcheck disable=SC2086
            xdotool windowfocus --sync "$id" || true
            xdotool key --delay 200 $KEYS || true
            sleep 1
        fi
        import -window "$id" "$out" || status=$?
    else
        echo "the window did not appear" >&2
        status=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit "$status"
fi

out=$(realpath -m "${1:-tarnwick.png}")
build=$(realpath "${2:-build}")
program="$build/bin/tarnwick"
[[ -x $program ]] || { echo "no program at $program: build it first" >&2; exit 1; }
for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$program" "$scratch/"
if [[ -n ${SETTINGS:-} ]]; then
    cp "$SETTINGS" "$scratch/twConfig.txt"
fi

xvfb-run -a -s "-screen 0 1024x768x24" "$(realpath "$0")" --inside "$scratch" "$out"
echo "saved $out"
