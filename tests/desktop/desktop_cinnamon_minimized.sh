#!/usr/bin/env bash
# Cinnamon: the program started at login (--minimized) comes up minimized, with
# minimizing among the actions muffin allows it; brought forward, it is put away again
# without ending.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"
source "$(dirname "$0")/minimize_lib.sh"

start_desktop_x X-Cinnamon 1440x900
month_picture 5 5
start_cinnamon

run_minimized '2011-05-01 12:00:00'
expect_iconic "at the start"
expect_minimize_allowed
restore_and_minimize
echo PASS
