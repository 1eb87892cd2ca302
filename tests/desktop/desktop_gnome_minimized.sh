#!/usr/bin/env bash
# GNOME: a window shown normally is put away (as by Super+H) without ending the program;
# the program started at login (--minimized) comes up minimized, with minimizing among
# the actions mutter allows it.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"
source "$(dirname "$0")/minimize_lib.sh"

start_desktop_x GNOME 1440x900
month_picture 5 5
start_system_bus
gsettings set org.gnome.desktop.notifications show-banners false
start_gnome_shell gnome-shell

run_until_installed '2011-05-01 12:00:00'
window=$(main_window)
expect_minimize_allowed
xdotool windowminimize "$window"
expect_iconic "after xdotool windowminimize"
kill -0 "$program_pid" || fail "the program ended"
"$X11_PROBE" close "$window"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"

run_minimized '2011-05-02 12:00:00'
expect_iconic "at the start"
expect_minimize_allowed
echo PASS
