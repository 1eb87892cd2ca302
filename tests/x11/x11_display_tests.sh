#!/usr/bin/env bash
# Runs a test program on an X server of its own: x11_display_tests.sh PROGRAM.
source "$(dirname "$0")/e2e/e2e_lib.sh"
start_x 640x480
"$1"
