#!/usr/bin/env bash
# XFCE: the program started at login (--minimized) comes up minimized; brought forward, it
# is put away again with xdotool windowminimize without ending.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_xfce_lib.sh"
source "$(dirname "$0")/minimize_lib.sh"

start_desktop_x XFCE 1440x900
month_picture 5 5
start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
start_xfdesktop

run_minimized '2011-05-01 12:00:00'
expect_iconic "at the start"
expect_minimize_allowed
restore_and_minimize
echo PASS
