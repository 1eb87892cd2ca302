#!/usr/bin/env bash
# Builds the fuzz targets and runs each over its corpus (fuzz/corpus/NAME, plus the JPEG
# files of the tests for the JPEG decoder), then for SECONDS of fresh fuzzing (default 60;
# 0 runs the corpus only): fuzz/run.sh [SECONDS]
# FUZZ_MAX_LEN=BYTES lets the fresh inputs grow to that size at once (libFuzzer's -max_len
# with -len_control=0), to reach the readers' paths that only large files take, such as a
# settings store near its 4 MB limit.
# New inputs go to build/fuzz/found/NAME, crashes to build/fuzz/crashes/NAME/. A crash
# fails the run; once fixed, copy its file into fuzz/corpus/NAME so that it stays fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case $seconds in *[!0-9]* | "") echo "usage: fuzz/run.sh [SECONDS]" >&2; exit 2 ;; esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
status=0
for name in registry jpeg bmp; do
  seeds=(fuzz/corpus/$name)
  [ "$name" = jpeg ] && seeds+=(tests/jpeg_kinds)
  found=$build/found/$name crashes=$build/crashes/$name
  mkdir -p "$found" "$crashes"
  # Fresh inputs go to the first folder; the seeds in the repository stay as they are.
  options=(-artifact_prefix="$crashes/" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048)
  [ -n "${FUZZ_MAX_LEN:-}" ] && options+=(-max_len="$FUZZ_MAX_LEN" -len_control=0)
  echo "== $name: the corpus"
  if ! "$build/fuzz/fuzz_$name" "${options[@]}" -runs=0 "$found" "${seeds[@]}"; then
    status=1
    continue
  fi
  if [ "$seconds" -gt 0 ]; then
    echo "== $name: $seconds s of fresh fuzzing"
    "$build/fuzz/fuzz_$name" "${options[@]}" -max_total_time="$seconds" "$found" "${seeds[@]}" ||
      status=1
  fi
done
[ $status -eq 0 ] || echo "fuzz/run.sh: a target failed; its input is in $build/crashes/" >&2
exit $status
