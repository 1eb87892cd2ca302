#!/usr/bin/env bash
# Runs a Windows console program under Wine in the given prefix, making the prefix on first
# use: wine-run.sh PREFIX PROGRAM.exe [ARGS...]. Used as the build's cross-compiling
# emulator, so that ctest runs the cross-built unit tests.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers (the tests need neither, and they would ask for a download),
# and no menu entries for the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine links the prefix's user folders to the home folder: give it one of its own.
export HOME=$prefix.home XDG_CONFIG_HOME=$prefix.home/.config XDG_DATA_HOME=$prefix.home/.local/share
mkdir -p "$HOME"
# Console programs need no display; nothing should open on the developer's screen.
unset DISPLAY WAYLAND_DISPLAY
(
  # Several tests may start at once; one of them makes the prefix, the others wait for it.
  flock 9
  if [ ! -f "$prefix/.tevorin-ready" ]; then
    rm -rf "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.tevorin-ready"
  fi
) 9>"$prefix.lock"
exec wine "$@"
