#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan, warnings as errors)
# in build-fuzz/ and runs each in turn for the given number of seconds,
# starting from its seed corpus in fuzz/corpus/<name>/. New inputs go to a
# temporary folder, so the repository does not grow; a crash leaves its
# input in build-fuzz/artifacts/ and fails the run.
#
#   fuzz/run-fuzzers.sh [SECONDS] [TARGET...]     (default 60 s, every target)
set -euo pipefail

seconds=${1:-60}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${FUZZ_BUILD:-$root/build-fuzz}
all=(valnum settings request csv ledger_csv)
[ $# -gt 0 ] && targets=("$@") || targets=("${all[@]}")

CC=${FUZZ_CC:-clang-14} CXX=${FUZZ_CXX:-clang++-14} \
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON >/dev/null
if ! cmake --build "$build" -j "${JOBS:-2}" --target "${targets[@]/#/fuzz_}" >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  exit 2
fi

mkdir -p "$build/artifacts"
work=$(mktemp -d "${TMPDIR:-/tmp}/tw-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
summary="$build/fuzz-summary.txt"
: >"$summary"
failed=()

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LC_ALL=C.UTF-8 LANG=C.UTF-8

for name in "${targets[@]}"; do
  program="$build/bin/fuzz_$name"
  seeds="$here/corpus/$name"
  [ -x "$program" ] || { echo "no fuzz target $name" >&2; exit 2; }
  mkdir -p "$work/$name"
  log="$build/fuzz_$name.log"
  echo "fuzz_$name: ${seconds}s"
  # One process at a time: the machine is shared.
  if "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/artifacts/fuzz_$name-" \
       "$work/$name" "$seeds" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed+=("$name")
    tail -n 60 "$log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(ls "$work/$name" | wc -l)
  line="fuzz_$name: $status, ${runs:-?} executions in ${seconds}s, $corpus new corpus inputs"
  echo "  $line"
  echo "$line" >>"$summary"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found a crash in: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
