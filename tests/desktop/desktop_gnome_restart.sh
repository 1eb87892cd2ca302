#!/usr/bin/env bash
# GNOME remembers the calendar: after the program installed it and ended, a gnome-shell
# started afresh, as at the next login, shows the marked picture. The first shell is ended
# before, as the session's end does: a shell started to replace a running one once did not
# finish its start within three minutes on a busy machine.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"
source "$(dirname "$0")/restart_lib.sh"

start_desktop_x GNOME 1440x900
month_picture 5 5
start_system_bus
gsettings set org.gnome.desktop.notifications show-banners false

start_gnome_shell gnome-shell
shell_pid=$!
leave_overview
run_until_installed '2011-05-01 12:00:00'
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"

stop_desktop_program "$shell_pid"
start_gnome_shell gnome-shell-again
leave_overview
screen_shows_wallpaper 1370 70 1407 95
echo PASS
