#!/usr/bin/env bash
# Installs what is missing, builds and runs the tests.
#   scripts/test.sh        the Linux program's tests (unit, X11 and desktop end to end) and
#                          the Windows build's tests under Wine
#   scripts/test.sh --all  (and any run with CI=true) then also: the whole Linux suite under
#                          the address and undefined-behaviour sanitizers, a Release build
#                          with GCC and a build with clang (their unit tests), and each fuzz
#                          target over its corpus and then for 60 s
set -euo pipefail
cd "$(dirname "$0")/.."

all=false
[ "${CI:-}" = true ] && all=true
for arg in "$@"; do
  case $arg in
    --all) all=true ;;
    *) echo "usage: scripts/test.sh [--all]" >&2; exit 2 ;;
  esac
done

scripts/install-packages.sh packages-run.txt packages.txt

started=$SECONDS
# Configures, builds and tests one preset, and says how long it took.
preset() {
  local name=$1 since=$SECONDS
  echo "== $name"
  cmake --preset "$name" -UTEVORIN_CALENDAR_YEAR  # the tests are written for the default year
  cmake --build --preset "$name"
  ctest --preset "$name"
  echo "== $name: passed in $((SECONDS - since)) s"
}

preset linux
if [ -f cmake/mingw-w64-x86_64.cmake ]; then
  preset windows
fi
$all || exit 0

preset linux-asan
preset linux-release
preset linux-clang
since=$SECONDS
fuzz/run.sh 60
echo "== fuzzing: passed in $((SECONDS - since)) s"
echo "== everything passed in $((SECONDS - started)) s"
