#!/usr/bin/env bash
# Cinnamon remembers the calendar: after the program installed it and ended, a cinnamon
# started afresh (as at the next login; here it replaces the running one) shows the
# marked picture.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"

start_desktop_x X-Cinnamon 1440x900
month_picture 5 5
start_cinnamon

run_until_installed '2011-05-01 12:00:00'
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"

# The new window manager announces itself with a check window of its own.
check_window() { xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}'; }
old_check=$(check_window)
session_program cinnamon-again cinnamon --replace
replaced() { [ "$(check_window)" != "$old_check" ] && window_manager_running; }
wait_for 30 "the new cinnamon" replaced
screen_shows_wallpaper 1370 70 1407 95
echo PASS
