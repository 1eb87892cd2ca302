#!/usr/bin/env bash
# Installs what is missing, builds the Linux and the Windows program, and runs every test:
# the core's unit tests, the X11 end-to-end tests and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh

cmake --preset linux
cmake --build --preset linux
ctest --preset linux

if [ -f cmake/mingw-w64-x86_64.cmake ]; then
  cmake --preset windows
  cmake --build --preset windows
  ctest --preset windows
fi
